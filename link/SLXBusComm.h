#pragma once
// The link protocol: the one component through which every exchange with the scale passes.
// It frames and checksums requests, hands them to the serial port, waits for the scale's
// acknowledgement or data reply on Qt's event loop (so the progress dialog stays live),
// checks the reply, retries, and logs every transmitted frame for DEBUG.LOG.
//
// Not re-entrant: one exchange at a time. Only Cancel may be called during a wait.

#include "link/ReplyGatherer.h"
#include "link/ScaleMemoryMap.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QTimer;
class QEventLoop;
class TComm;

/// Reply codes of the internal wait; the retry loop switches on them.
enum class TReplyCode : std::int8_t {
    ReplyAck = 1,
    ReplyNak = -1,
    ReplyData = 2,
    ReplyTimeout = -2,
    ReplyCancelled = -3,
};

class TSLXBusComm : public QObject {
    Q_OBJECT
public:
    explicit TSLXBusComm(QObject *owner = nullptr);
    ~TSLXBusComm() override;

    // Published properties.
    QString CommName() const { return commName; }
    void SetCommName(const QString &name) { commName = name; }
    bool isActive() const { return active; }
    std::uint32_t BaudRate() const { return baudRate; }
    /// Stores the speed and passes it to the serial port at once (an open port is reconfigured).
    void SetBaudRate(std::uint32_t rate);
    bool BroadCast = false;
    /// Milliseconds allowed for a reply after each transmission completed; 0 means no limit.
    std::int32_t RetryInterval = 1500;
    /// Retransmissions, 0..10.
    std::uint8_t RetryCount = 6;

    // Public state used by callers.
    std::uint8_t DataBuffer[65] = {};
    std::uint8_t ReceiveBuffer[64] = {};
    bool FrameMode = false;
    bool ShortFrame = false;
    bool DebugLogEnabled = false;

    /// Folder that DEBUG.LOG is written to on close (ends with a path separator).
    QString LogDir;

    /// true: opens the port named CommName (closing it first when active) and starts a fresh
    /// log; throws ECommsError with the log unchanged and isActive false (the port is closed).
    /// false: closes the port and writes DEBUG.LOG
    /// (replacing it, also when empty); throws EInOutError when the log cannot be written,
    /// after the port has been closed.
    void SetPortOpen(bool open);
    /// Sends a command frame (or the single byte 0x44 / 0x05) and waits for the acknowledgement,
    /// with retransmissions. True when the scale accepted it. A frame the port refuses (closed,
    /// or its transmit thread gone) counts as a failed attempt at once. False at once, with
    /// nothing sent, while another exchange is in progress or when n exceeds MaxWriteData.
    bool SendCommand(std::uint8_t command, std::uint8_t ramAddress, std::uint16_t eepromAddress,
                     std::uint8_t n);
    /// Sends a read request and waits for the data reply; on success its n data bytes are in
    /// DataBuffer[0..n-1]. Refusals and limits (MaxReadData) as for SendCommand.
    bool ReadBlock(std::uint8_t command, std::uint8_t ramAddress, std::uint16_t eepromAddress,
                   std::uint8_t n);
    /// Ends the wait in progress at once with ReplyCancelled; the operation returns false.
    void Cancel();
    /// True while an exchange is in progress (a second one must not start).
    bool Busy() const { return busy; }
    /// Frames sent again since the link was created; a caller compares two readings to learn
    /// whether the exchanges between them needed a retransmission.
    std::uint32_t Retransmissions() const { return retransmissions; }
    /// Milliseconds the line must stay quiet before a frame is sent again after an attempt that
    /// expected replyLength bytes: a few byte times at BaudRate, never less than the reply's own
    /// time on the wire, and never less than a floor that absorbs the scheduling of a busy PC.
    int QuietInterval(int replyLength) const;

    const QStringList &DebugLog() const { return debugLog; }
    /// The serial port component, for settings not exposed here.
    TComm &Port() { return *port; }

    /// The checksum byte that makes the covered bytes add up to 0 modulo 256.
    static std::uint8_t Checksum(const std::uint8_t *bytes, int count);

    /// Data bytes that fit one frame: a write is staged in the 64-byte buffer (6 + n bytes), a
    /// read reply must fit it (7 + n bytes). Larger requests fail at once.
    static constexpr int MaxWriteData = 58;
    static constexpr int MaxReadData = 57;

private:
    void HandleReceiveData(const std::uint8_t *buffer, std::uint16_t length);
    void HandleSendDataEmpty();
    void HandleRequestHangup();
    void HandleReplyTimer();
    void SendFrame(const std::uint8_t *frame, int length);
    TReplyCode Wait(int expectedLength, std::int32_t interval);
    TReplyCode WaitResult() const;
    /// Before a retransmission: waits until no byte has arrived for QuietInterval(replyLength)
    /// (bounded, so a babbling line cannot hold it for ever); Cancel ends it.
    void AwaitQuietLine(int replyLength);
    void HandleQuietTimer();
    bool LineDown() const;
    /// Runs a nested event loop until done() holds; the handlers that can change it wake it.
    template <typename Done> void RunWaitLoop(Done done);
    bool VerifyReply(int n);
    /// Counts a retransmission, logs it and waits for a quiet line; false when cancelled.
    bool PrepareRetry(int attempt, int replyLength);
    void LogFrame(const std::uint8_t *frame, int length);
    void LogRetry(int attempt);
    void WriteDebugLog() const;
    void WakeWait();

    std::unique_ptr<TComm> port;
    QTimer *ReplyTimer = nullptr;
    QTimer *QuietTimer = nullptr;
    QElapsedTimer quietClock;
    bool awaitingQuiet = false;
    bool lineQuiet = false;
    QEventLoop *waitLoop = nullptr;
    QString commName;
    bool active = false;
    std::uint32_t baudRate = 2400;
    QStringList debugLog;
    std::uint8_t FrameBuffer[64] = {};
    TReplyGatherer gatherer{ReceiveBuffer};
    std::uint8_t requestHeader[5] = {};
    std::uint32_t retransmissions = 0;
    bool TimedOut = false;
    bool SendDone = true;
    bool Cancelled = false;
    bool ChecksumError = false;
    bool ReplyHasChecksum = true;
    bool SendRefused = false;
    bool busy = false;
};
