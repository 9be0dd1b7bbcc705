#pragma once
// A serial device opened exclusively, behind a narrow interface: open, line settings, timeouts,
// read, write, purge, drain, modem lines, close. The descriptor is non-blocking so that the port
// component's threads can wait on it together with their close signal.
//
// Read, Write, Purge, Drain and ReadLineCounters may be called from any thread while the device
// is open; Open, Close and the settings belong to the owning thread.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

enum class TSerialParity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class TSerialStopBits : std::uint8_t { One, OneAndHalf, Two };

/// Line settings in the device's own terms; the port component maps its properties onto them.
struct TSerialLineSettings {
    std::uint32_t BaudRate = 9600;
    int DataBits = 8; ///< 5..8
    TSerialParity Parity = TSerialParity::None;
    TSerialStopBits StopBits = TSerialStopBits::One;
    bool ParityCheck = false;  ///< check parity on input
    bool HardwareFlow = false; ///< CTS/RTS handshake
    bool OutXonXoff = false;   ///< obey XON/XOFF from the peer
    bool InXonXoff = false;    ///< send XON/XOFF when the input queue fills
    std::uint8_t XonChar = 0x11;
    std::uint8_t XoffChar = 0x13;
};

/// Inter-byte and total time-outs in milliseconds, as the port component's properties hold them.
struct TSerialTimeouts {
    std::uint32_t ReadInterval = 0;
    std::uint32_t ReadTotalMultiplier = 0;
    std::uint32_t ReadTotalConstant = 0;
    std::uint32_t WriteTotalMultiplier = 0;
    std::uint32_t WriteTotalConstant = 0;
};

/// Cumulative line event counters; used to notice line errors and modem-line changes.
struct TSerialLineCounters {
    std::uint32_t Frame = 0;
    std::uint32_t Parity = 0;
    std::uint32_t Overrun = 0;
    std::uint32_t BufferOverrun = 0;
    std::uint32_t Break = 0;
    std::uint32_t CarrierDetect = 0;
    std::uint32_t Ring = 0;
};

enum class TSerialOpenResult : std::uint8_t {
    Opened,
    Failed,        ///< absent, not permitted, or held by someone else
    NotCharDevice, ///< the name opened something that is not a character device
};

class TSerialDevice {
public:
    TSerialDevice() = default;
    ~TSerialDevice(); ///< closes the device
    TSerialDevice(const TSerialDevice &) = delete;
    TSerialDevice &operator=(const TSerialDevice &) = delete;

    /// Opens the device read-write, non-blocking, exclusively (also against root). Nothing is
    /// held after a failure; OpenError() then tells why.
    TSerialOpenResult Open(const QString &path);
    /// The errno of the last failed Open (EWOULDBLOCK: another holds the lock); 0 after success.
    int OpenError() const { return openError; }
    /// Releases the exclusive hold and closes; does nothing when closed.
    void Close();
    bool IsOpen() const { return fd >= 0; }
    /// The descriptor to wait on with poll(); -1 when closed.
    int Handle() const { return fd; }

    /// The driver's queue sizes are fixed here, so this only checks that the device is a
    /// terminal: false when it is not (no queues can be had for it).
    bool SetupQueues(std::size_t receiveSize, std::size_t transmitSize);
    /// Raw mode, receiver on, modem control lines ignored, then the settings. False when the
    /// device refuses them, or has no such speed (the port then keeps its speed and takes the
    /// rest).
    bool ApplyLineSettings(const TSerialLineSettings &settings);
    /// Reads here deliver whatever has arrived as soon as one byte is there, which is what the
    /// link needs from a 1 ms inter-byte time-out; termios cannot express the rest.
    bool ApplyTimeouts(const TSerialTimeouts &timeouts);
    /// Raises or drops DTR / RTS. False when refused (a pseudo-terminal has no modem lines).
    bool SetDtr(bool raised);
    bool SetRts(bool raised);

    /// As read(2)/write(2) on the non-blocking descriptor: -1 with errno on failure.
    ssize_t Read(std::uint8_t *buffer, std::size_t size) const;
    ssize_t Write(const std::uint8_t *bytes, std::size_t count) const;
    /// Discards unread input and/or unsent output.
    void Purge(bool input, bool output) const;
    /// Blocks until the written bytes have left; a purge of the output ends it early.
    void Drain() const;
    /// False when the device keeps no counters (a pseudo-terminal).
    bool ReadLineCounters(TSerialLineCounters &counters) const;

private:
    bool SetModemLine(int line, bool raised);

    int fd = -1;
    int openError = 0;
};
