#pragma once
// The serial port component. It opens a named port exclusively, applies the line settings, and
// runs a receive thread and a transmit thread of its own. The threads never call user code:
// received bytes, line errors, modem changes, hangup requests and transmission-complete notices
// reach the thread that owns the component as queued notices, where the matching event is
// raised. A send never blocks the caller.

#include "link/CommsError.h"
#include "platform/SerialDevice.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class TReadThread;
class TWriteThread;
class TComm;

enum class TDtrControl : std::uint8_t { DtrEnable, DtrDisable, DtrHandshake };
enum class TRtsControl : std::uint8_t { RtsEnable, RtsDisable, RtsHandshake, RtsTransmissionAvailable };
enum class TByteSize : std::uint8_t { _5, _6, _7, _8 };
enum class TParity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class TStopBits : std::uint8_t { _1, _1_5, _2 };

/// buffer holds bufferLength bytes followed by a 0 byte, valid only during the call.
using TReceiveDataEvent =
    std::function<void(TComm *sender, const std::uint8_t *buffer, std::uint16_t bufferLength)>;
/// eventMask: the line error flags (see TCommLineError).
using TReceiveErrorEvent = std::function<void(TComm *sender, std::uint32_t eventMask)>;
/// modemEvent: 8 for a carrier-detect change, 4 for a ring indication, or-ed when both occur.
using TModemStateChangeEvent = std::function<void(TComm *sender, std::uint32_t modemEvent)>;
using TNotifyEvent = std::function<void(TComm *sender)>;
using TSendDataEmptyEvent = TNotifyEvent;

class TComm : public QObject {
    Q_OBJECT
public:
    explicit TComm(QObject *owner = nullptr);
    /// Closes an open port first, so no thread outlives the component.
    ~TComm() override;
    TComm(const TComm &) = delete;
    TComm &operator=(const TComm &) = delete;

    /// Opens the port named by CommName and starts both threads; does nothing when open.
    /// Throws ECommsError with nothing held on failure.
    void OpenComm();
    /// Stops both threads and closes the port; does nothing when closed. Notices not yet
    /// handled belong to the closed session and are dropped.
    void CloseComm();
    /// True from a successful open until CloseComm, also after a thread ended by itself.
    bool IsOpen() const { return device.IsOpen(); }
    /// True while the transmit thread runs, so SendData can queue.
    bool CanSend() const;
    /// True while the receive thread runs, so bytes from the line can still arrive.
    bool CanReceive() const;
    /// Discards every received byte not yet handled: what the driver holds (tcflush) and the
    /// chunks already read or posted but not yet raised as OnReceiveData. Bytes that reach the
    /// port after this call are delivered as usual.
    void DiscardInput();
    /// Queues a copy of count bytes for the transmit thread and returns at once. False when
    /// count is 0, the port is closed or its transmit thread has ended.
    bool SendData(const std::uint8_t *bytes, std::uint16_t count);

    // Published properties. "Line" properties re-apply the line settings of an open port at
    // once (then pause 5 ms); the time-outs likewise; an equal value changes nothing.
    QString CommName() const { return commName; }
    /// Used at the next open only.
    void SetCommName(const QString &name) { commName = name; }
    std::uint32_t BaudRate() const { return baudRate; }
    void SetBaudRate(std::uint32_t value) { SetLine(baudRate, value); }
    bool ParityCheck() const { return parityCheck; }
    void SetParityCheck(bool value) { SetLine(parityCheck, value); }
    bool Outx_CtsFlow() const { return outxCtsFlow; }
    void SetOutx_CtsFlow(bool value) { SetLine(outxCtsFlow, value); }
    bool Outx_DsrFlow() const { return outxDsrFlow; }
    void SetOutx_DsrFlow(bool value) { SetLine(outxDsrFlow, value); }
    TDtrControl DtrControl() const { return dtrControl; }
    void SetDtrControl(TDtrControl value) { SetLine(dtrControl, value); }
    bool DsrSensitivity() const { return dsrSensitivity; }
    void SetDsrSensitivity(bool value) { SetLine(dsrSensitivity, value); }
    bool TxContinueOnXoff() const { return txContinueOnXoff; }
    void SetTxContinueOnXoff(bool value) { SetLine(txContinueOnXoff, value); }
    bool Outx_XonXoffFlow() const { return outxXonXoffFlow; }
    void SetOutx_XonXoffFlow(bool value) { SetLine(outxXonXoffFlow, value); }
    bool Inx_XonXoffFlow() const { return inxXonXoffFlow; }
    void SetInx_XonXoffFlow(bool value) { SetLine(inxXonXoffFlow, value); }
    bool ReplaceWhenParityError() const { return replaceWhenParityError; }
    void SetReplaceWhenParityError(bool value) { SetLine(replaceWhenParityError, value); }
    bool IgnoreNullChar() const { return ignoreNullChar; }
    void SetIgnoreNullChar(bool value) { SetLine(ignoreNullChar, value); }
    TRtsControl RtsControl() const { return rtsControl; }
    void SetRtsControl(TRtsControl value) { SetLine(rtsControl, value); }
    std::uint16_t XonLimit() const { return xonLimit; }
    void SetXonLimit(std::uint16_t value) { SetLine(xonLimit, value); }
    std::uint16_t XoffLimit() const { return xoffLimit; }
    void SetXoffLimit(std::uint16_t value) { SetLine(xoffLimit, value); }
    TByteSize ByteSize() const { return byteSize; }
    void SetByteSize(TByteSize value) { SetLine(byteSize, value); }
    TParity Parity() const { return parity; }
    void SetParity(TParity value) { SetLine(parity, value); }
    TStopBits StopBits() const { return stopBits; }
    void SetStopBits(TStopBits value) { SetLine(stopBits, value); }
    char XonChar() const { return xonChar; }
    void SetXonChar(char value) { SetLine(xonChar, value); }
    char XoffChar() const { return xoffChar; }
    void SetXoffChar(char value) { SetLine(xoffChar, value); }
    char ReplacedChar() const { return replacedChar; }
    void SetReplacedChar(char value) { SetLine(replacedChar, value); }
    std::uint32_t ReadIntervalTimeout() const { return timeouts.ReadInterval; }
    void SetReadIntervalTimeout(std::uint32_t value) { SetTimeout(timeouts.ReadInterval, value); }
    std::uint32_t ReadTotalTimeoutMultiplier() const { return timeouts.ReadTotalMultiplier; }
    void SetReadTotalTimeoutMultiplier(std::uint32_t value)
    {
        SetTimeout(timeouts.ReadTotalMultiplier, value);
    }
    std::uint32_t ReadTotalTimeoutConstant() const { return timeouts.ReadTotalConstant; }
    void SetReadTotalTimeoutConstant(std::uint32_t value) { SetTimeout(timeouts.ReadTotalConstant, value); }
    std::uint32_t WriteTotalTimeoutMultiplier() const { return timeouts.WriteTotalMultiplier; }
    void SetWriteTotalTimeoutMultiplier(std::uint32_t value)
    {
        SetTimeout(timeouts.WriteTotalMultiplier, value);
    }
    std::uint32_t WriteTotalTimeoutConstant() const { return timeouts.WriteTotalConstant; }
    void SetWriteTotalTimeoutConstant(std::uint32_t value) { SetTimeout(timeouts.WriteTotalConstant, value); }

    // Events, raised on the owning thread when assigned.
    TReceiveDataEvent OnReceiveData;
    TReceiveErrorEvent OnReceiveError;
    TModemStateChangeEvent OnModemStateChange;
    TNotifyEvent OnRequestHangup;
    TSendDataEmptyEvent OnSendDataEmpty;

protected:
    void customEvent(QEvent *event) override;

private:
    template <typename T> void SetLine(T &field, T value)
    {
        if (field == value)
            return;
        field = value;
        ApplyLineSettings();
    }
    void SetTimeout(std::uint32_t &field, std::uint32_t value);
    void ApplyLineSettings();
    void ApplyTimeouts();
    TSerialLineSettings LineSettings() const;
    void StartThreads();
    void StopReadThread();
    void StopWriteThread();
    void ReleaseCloseSignal();

    TSerialDevice device;
    int closeSignal = -1;
    /// Raised by DiscardInput; data notices of an older epoch are dropped.
    std::atomic<std::uint32_t> inputEpoch{0};
    std::unique_ptr<TReadThread> readThread;
    std::unique_ptr<TWriteThread> writeThread;

    QString commName = QStringLiteral("COM2");
    std::uint32_t baudRate = 9600;
    bool parityCheck = false;
    bool outxCtsFlow = false;
    bool outxDsrFlow = false;
    TDtrControl dtrControl = TDtrControl::DtrEnable;
    bool dsrSensitivity = false;
    bool txContinueOnXoff = true;
    bool outxXonXoffFlow = true;
    bool inxXonXoffFlow = true;
    bool replaceWhenParityError = false;
    bool ignoreNullChar = false;
    TRtsControl rtsControl = TRtsControl::RtsEnable;
    std::uint16_t xonLimit = 500;
    std::uint16_t xoffLimit = 500;
    TByteSize byteSize = TByteSize::_8;
    TParity parity = TParity::None;
    TStopBits stopBits = TStopBits::_1;
    char xonChar = 0x11;
    char xoffChar = 0x13;
    char replacedChar = 0x00;
    TSerialTimeouts timeouts{100, 0, 0, 0, 0};
};
