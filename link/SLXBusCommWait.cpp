// The link's wait: hand a frame to the port, then wait on the event loop for the transmission to
// complete and for the reply, gathering received chunks as they are dispatched; and the quiet
// line a retransmission waits for.
#include "link/Comm.h"
#include "link/SLXBusComm.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace ScaleMemoryMap;

namespace {

constexpr int BitsPerByte = 10;      // start, 8 data, stop
constexpr int QuietBytes = 4;        // "a few byte times"
constexpr int QuietFloorMs = 20;     // a busy PC delivers chunks later than the wire does
constexpr int QuietLimitMs = 1500;   // a line that never falls quiet is given up on after this
constexpr double DefaultBaud = 9600; // for an unset speed

} // namespace

void TSLXBusComm::SendFrame(const std::uint8_t *frame, int length)
{
    // Nothing received before the frame goes out can be its reply.
    port->DiscardInput();
    SendDone = false;
    // A refused frame gets no transmission-complete notice; the wait must not wait for one.
    SendRefused = !port->SendData(frame, static_cast<std::uint16_t>(length));
    if (DebugLogEnabled)
        LogFrame(frame, length);
}

template <typename Done> void TSLXBusComm::RunWaitLoop(Done done)
{
    while (!done()) {
        QEventLoop loop;
        waitLoop = &loop;
        loop.exec();
        waitLoop = nullptr;
    }
}

void TSLXBusComm::WakeWait()
{
    if (waitLoop != nullptr)
        waitLoop->quit();
}

bool TSLXBusComm::LineDown() const
{
    // With either thread gone no reply can come (or none was sent): waiting is pointless.
    return SendRefused || !port->CanReceive();
}

TReplyCode TSLXBusComm::Wait(int expectedLength, std::int32_t interval)
{
    Cancelled = false;
    gatherer.Reset(expectedLength);
    TimedOut = false;

    RunWaitLoop([this] { return SendDone || Cancelled || LineDown(); });
    if (!Cancelled && !LineDown()) {
        TimedOut = false;
        if (interval > 0) {
            ReplyTimer->setInterval(interval);
            ReplyTimer->start();
        }
        RunWaitLoop([this] { return TimedOut || Cancelled || gatherer.Complete() || LineDown(); });
    }
    if (!port->CanReceive())
        SendRefused = true;
    const TReplyCode result = WaitResult();
    ReplyTimer->stop();
    return result;
}

TReplyCode TSLXBusComm::WaitResult() const
{
    if (Cancelled)
        return TReplyCode::ReplyCancelled;
    if (SendRefused)
        return TReplyCode::ReplyTimeout; // nothing went out, or nothing can come back
    if (gatherer.FirstByte() == Nak)
        return TReplyCode::ReplyNak;
    if (gatherer.FirstByte() == Ack)
        return TReplyCode::ReplyAck;
    if (TimedOut)
        return TReplyCode::ReplyTimeout;
    return TReplyCode::ReplyData;
}

int TSLXBusComm::QuietInterval(int replyLength) const
{
    const double baud = baudRate > 0 ? baudRate : DefaultBaud;
    const double byteMs = 1000.0 * BitsPerByte / baud;
    const int bytes = std::max(QuietBytes, replyLength + 1);
    return std::max(QuietFloorMs, static_cast<int>(std::ceil(byteMs * bytes)));
}

void TSLXBusComm::AwaitQuietLine(int replyLength)
{
    if (LineDown())
        return;
    const int quiet = QuietInterval(replyLength);
    lineQuiet = false;
    awaitingQuiet = true;
    quietClock.start();
    QuietTimer->setInterval(quiet);
    QuietTimer->start();
    RunWaitLoop([this] { return lineQuiet || Cancelled || LineDown(); });
    QuietTimer->stop();
    awaitingQuiet = false;
}

void TSLXBusComm::HandleQuietTimer()
{
    QuietTimer->stop();
    lineQuiet = true;
    WakeWait();
}

void TSLXBusComm::HandleSendDataEmpty()
{
    SendDone = true;
    WakeWait();
}

void TSLXBusComm::HandleRequestHangup()
{
    // A transmit thread that ended during an exchange failed on its frame, and a receive thread
    // that ended has lost the line: no reply can come. A transmission notice already seen may be
    // a stale one from the open.
    if (busy && (!port->CanSend() || !port->CanReceive())) {
        SendRefused = true;
        WakeWait();
    }
}

void TSLXBusComm::HandleReplyTimer()
{
    TimedOut = true;
    ReplyTimer->stop();
    WakeWait();
}

void TSLXBusComm::Cancel()
{
    Cancelled = true;
    WakeWait();
}

void TSLXBusComm::HandleReceiveData(const std::uint8_t *buffer, std::uint16_t length)
{
    if (length == 0)
        return;
    if (awaitingQuiet) {
        // The rest of a bad or late reply: it only pushes the quiet moment back, up to a limit.
        if (quietClock.elapsed() < QuietLimitMs)
            QuietTimer->start();
        return;
    }
    gatherer.Feed(buffer, length, FrameMode, ShortFrame);
    WakeWait();
}
