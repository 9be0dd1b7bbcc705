/*
 * Runs every exchange with the scale: it builds the frame, has the TComm port send it, waits for
 * an acknowledgement or a data reply, and retries after the line falls quiet. SendCommand and
 * ReadBlock follow one pattern. Each claims busy through TBusyScope, builds its request, then
 * loops over attempts, and PrepareRetry runs before every retransmission. The reply gatherer
 * writes incoming bytes into ReceiveBuffer, so each attempt rebuilds its outgoing bytes there.
 * SetPortOpen begins a session by clearing debugLog and ends it by writing DEBUG.LOG.
 */
#include "link/SLXBusComm.h"

#include "link/Comm.h"
#include "platform/AtomicFile.h"

#include <QTimer>
#include <cstring>

using namespace ScaleMemoryMap;

namespace {

/// Marks the link busy for one exchange.
class TBusyScope {
public:
    // Clears busy on every way out of an exchange, including a thrown exception.
    explicit TBusyScope(bool &busy) : busy(busy) { busy = true; }
    ~TBusyScope() { busy = false; }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;

private:
    bool &busy;
};

// The header is command, RAM address, EEPROM address with the high byte first, then the count;
// eepromAddress 0x1234 becomes bytes 0x12 0x34.
void PutHeader(std::uint8_t *frame, std::uint8_t command, std::uint8_t ramAddress,
               std::uint16_t eepromAddress, std::uint8_t n)
{
    frame[0] = command;
    frame[1] = ramAddress;
    frame[2] = static_cast<std::uint8_t>(eepromAddress >> 8);
    frame[3] = static_cast<std::uint8_t>(eepromAddress & 0xFF);
    frame[4] = n;
}

} // namespace

// The port starts at 2400 baud, 8 data bits, no parity and 1 stop bit, with DTR off until
// SetPortOpen raises it. Its callbacks lead into this object's handlers.
TSLXBusComm::TSLXBusComm(QObject *owner) : QObject(owner), port(std::make_unique<TComm>())
{
    port->SetBaudRate(2400);
    port->SetDtrControl(TDtrControl::DtrDisable);
    port->SetTxContinueOnXoff(false);
    port->SetOutx_XonXoffFlow(false);
    port->SetIgnoreNullChar(false);
    port->SetRtsControl(TRtsControl::RtsEnable);
    port->SetByteSize(TByteSize::_8);
    port->SetParity(TParity::None);
    port->SetStopBits(TStopBits::_1);
    port->SetReadIntervalTimeout(1);
    port->OnReceiveData = [this](TComm *, const std::uint8_t *buffer, std::uint16_t length) {
        HandleReceiveData(buffer, length);
    };
    port->OnSendDataEmpty = [this](TComm *) { HandleSendDataEmpty(); };
    port->OnRequestHangup = [this](TComm *) { HandleRequestHangup(); };

    ReplyTimer = new QTimer(this);
    ReplyTimer->setTimerType(Qt::PreciseTimer);
    connect(ReplyTimer, &QTimer::timeout, this, &TSLXBusComm::HandleReplyTimer);
    QuietTimer = new QTimer(this);
    QuietTimer->setTimerType(Qt::PreciseTimer);
    QuietTimer->setSingleShot(true);
    connect(QuietTimer, &QTimer::timeout, this, &TSLXBusComm::HandleQuietTimer);
}

TSLXBusComm::~TSLXBusComm() = default;

void TSLXBusComm::SetBaudRate(std::uint32_t rate)
{
    baudRate = rate;
    port->SetBaudRate(rate);
}

void TSLXBusComm::SetPortOpen(bool open)
{
    // If OpenComm throws, active is already false and debugLog still holds the previous session.
    if (open) {
        port->SetCommName(commName);
        port->SetDtrControl(TDtrControl::DtrEnable);
        if (active) {
            port->CloseComm();
            // The port is closed now, whether or not the reopen below succeeds.
            active = false;
        }
        port->OpenComm();
        active = true;
        debugLog.clear();
        return;
    }
    // active is cleared before CloseComm, and the log is written after it, so a failed write still
    // leaves the port closed.
    port->SetDtrControl(TDtrControl::DtrDisable);
    active = false;
    port->CloseComm();
    WriteDebugLog();
}

void TSLXBusComm::WriteDebugLog() const
{
    // Each line is converted to Latin-1 and ends with CR LF; an empty log still replaces the file
    // with an empty one.
    QByteArray bytes;
    for (const QString &line : debugLog) {
        bytes += line.toLatin1();
        bytes += "\r\n";
    }
    AtomicFile::Write(LogDir + QStringLiteral("DEBUG.LOG"), bytes);
}

std::uint8_t TSLXBusComm::Checksum(const std::uint8_t *bytes, int count)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    // For example, bytes 0x10 and 0x20 sum to 0x30 and give 0xD0, since 0x30 + 0xD0 = 0x100. A sum
    // that is already 0 modulo 256 gives 0x100, which the cast turns into 0.
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

bool TSLXBusComm::SendCommand(std::uint8_t command, std::uint8_t ramAddress, std::uint16_t eepromAddress,
                              std::uint8_t n)
{
    // These two commands go out as their single byte, with no header, data or checksum.
    const bool singleByte = command == CmdConnect || command == CmdPoll;
    if (busy || (!singleByte && n > MaxWriteData))
        return false;
    const TBusyScope scope(busy);
    // With n = 3 the frame is a 5-byte header, 3 data bytes and the checksum at index 8, for 9
    // bytes. The limit of 58 keeps 6 + n within the 64-byte buffers.
    int length = 1;
    FrameBuffer[0] = command;
    if (!singleByte) {
        PutHeader(FrameBuffer, command, ramAddress, eepromAddress, n);
        std::memcpy(FrameBuffer + 5, DataBuffer, n);
        FrameBuffer[5 + n] = Checksum(FrameBuffer, 5 + n);
        length = n + 6;
    }
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0 && !PrepareRetry(attempt, 1))
            return false;
        // The copy is made again on every attempt because incoming reply bytes overwrite
        // ReceiveBuffer, while FrameBuffer keeps the frame intact.
        std::memcpy(ReceiveBuffer, FrameBuffer, static_cast<std::size_t>(length));
        SendFrame(ReceiveBuffer, length);
        // An expected length of 0 makes the gatherer wait for an ACK or NAK byte.
        const TReplyCode reply = Wait(0, RetryInterval);
        // Tested before the reply: the last transmission's reply is waited for but not used.
        if (Cancelled || attempt >= RetryCount) {
            Cancelled = true;
            return false;
        }
        if (reply == TReplyCode::ReplyAck)
            return true;
    }
}

bool TSLXBusComm::PrepareRetry(int attempt, int replyLength)
{
    // Counted before the quiet wait, so a retry that gets cancelled is still counted.
    ++retransmissions;
    // A rejection, a stray byte or a time-out may leave the rest of a reply on its way; sent
    // again at once, the frame would take it for its own and every later frame would be
    // credited with the reply to the one before.
    AwaitQuietLine(replyLength);
    if (Cancelled)
        return false;
    LogRetry(attempt);
    return true;
}

bool TSLXBusComm::ReadBlock(std::uint8_t command, std::uint8_t ramAddress, std::uint16_t eepromAddress,
                            std::uint8_t n)
{
    if (busy || n > MaxReadData)
        return false;
    const TBusyScope scope(busy);
    // The identification reply carries no checksum.
    ReplyHasChecksum = !(ramAddress == Identification.Ram && eepromAddress == Identification.Eeprom);
    // For n = 10 with a checksum this is 16, and the gatherer completes at 17 bytes (7 + n).
    // Without a checksum it is 15 and completes at 16. Because n is at most 57, the value fits in
    // a byte.
    const auto expectedLength = static_cast<std::uint8_t>(n + (ReplyHasChecksum ? 6 : 5));
    for (int attempt = 0;; ++attempt) {
        // expectedLength + 1 is the reply's full byte count, which sets how long the line must
        // stay quiet.
        if (attempt > 0 && !PrepareRetry(attempt, expectedLength + 1))
            return false;
        ChecksumError = false;
        // The request is rebuilt here because the previous reply overwrote ReceiveBuffer.
        // requestHeader keeps a copy for checking the echoed header.
        PutHeader(ReceiveBuffer, command, ramAddress, eepromAddress, n);
        ReceiveBuffer[5] = Checksum(ReceiveBuffer, 5);
        std::memcpy(requestHeader, ReceiveBuffer, sizeof requestHeader);
        SendFrame(ReceiveBuffer, 6);
        const TReplyCode reply = Wait(expectedLength, RetryInterval);
        // A reply that arrives complete but fails the header or checksum test is retried like a
        // time-out.
        if (reply == TReplyCode::ReplyData && VerifyReply(n))
            return true;
        if (Cancelled || attempt >= RetryCount) {
            Cancelled = true;
            return false;
        }
    }
}

bool TSLXBusComm::VerifyReply(int n)
{
    // The echoed header must be the request's, and bytes 1 to 6 + n must add up to 0.
    if (!DataReplyAnswers(ReceiveBuffer, requestHeader, n, ReplyHasChecksum)) {
        ChecksumError = true;
        return false;
    }
    // The data starts at offset 6, after the lead byte and the five echoed header bytes.
    std::memcpy(DataBuffer, ReceiveBuffer + 6, static_cast<std::size_t>(n));
    return true;
}

void TSLXBusComm::LogFrame(const std::uint8_t *frame, int length)
{
    debugLog.append(QStringLiteral(">>>>>>Send data<<<<<<<<"));
    QString line;
    // Each byte is two lower-case hex digits and a space, 16 bytes to a line; an 18-byte frame
    // gives one line of 16 and one of 2, then a blank line.
    for (int i = 0; i < length; ++i) {
        line += QStringLiteral("%1 ").arg(frame[i], 2, 16, QLatin1Char('0'));
        if (i % 16 == 15) {
            debugLog.append(line);
            line.clear();
        }
    }
    if (!line.isEmpty())
        debugLog.append(line);
    debugLog.append(QString());
}

void TSLXBusComm::LogRetry(int attempt)
{
    if (!DebugLogEnabled)
        return;
    debugLog.append(QString());
    debugLog.append(QStringLiteral("Retry:%1").arg(attempt));
}
