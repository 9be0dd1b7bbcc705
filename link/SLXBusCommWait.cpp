// The link's wait: hand a frame to the port, then wait on the event loop for the transmission to
// complete and for the reply, gathering received chunks as they are dispatched.
#include "link/Comm.h"
#include "link/SLXBusComm.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstring>

using namespace ScaleMemoryMap;

namespace {

constexpr int ReceiveBufferSize = 64;
constexpr std::int32_t CompletedReceiveCount = 32;
constexpr std::int32_t ShortFrameLength = 20;

} // namespace

void TSLXBusComm::SendFrame(const std::uint8_t *frame, int length)
{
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

TReplyCode TSLXBusComm::Wait(int expectedLength, std::int32_t interval)
{
    Cancelled = false;
    FirstByte = 0;
    ReceiveState = -1;
    ReceiveCount = 0;
    ExpectedLength = expectedLength;
    TimedOut = false;

    RunWaitLoop([this] { return SendDone || Cancelled || SendRefused; });
    if (!Cancelled && !SendRefused) {
        TimedOut = false;
        if (interval > 0) {
            ReplyTimer->setInterval(interval);
            ReplyTimer->start();
        }
        RunWaitLoop([this] { return TimedOut || Cancelled || ReceiveState > 0 || SendRefused; });
    }
    const TReplyCode result = WaitResult();
    ReplyTimer->stop();
    return result;
}

TReplyCode TSLXBusComm::WaitResult() const
{
    if (Cancelled)
        return TReplyCode::ReplyCancelled;
    if (SendRefused)
        return TReplyCode::ReplyTimeout; // nothing went out, so whatever arrived is no reply
    if (FirstByte == Nak)
        return TReplyCode::ReplyNak;
    if (FirstByte == Ack)
        return TReplyCode::ReplyAck;
    if (TimedOut)
        return TReplyCode::ReplyTimeout;
    return TReplyCode::ReplyData;
}

void TSLXBusComm::HandleSendDataEmpty()
{
    SendDone = true;
    WakeWait();
}

void TSLXBusComm::HandleRequestHangup()
{
    // A transmit thread that ended during an exchange failed on its frame, and no reply to it
    // can come; a transmission notice already seen may be a stale one from the open.
    if (busy && !port->CanSend()) {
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
    const int room = std::max(0, ReceiveBufferSize - ReceiveCount);
    const int taken = std::min<int>(length, room); // the rest of the chunk is dropped
    std::memcpy(ReceiveBuffer + ReceiveCount, buffer, static_cast<std::size_t>(taken));
    ReceiveCount += taken;
    WakeWait();

    if (ExpectedLength == 0 && ReceiveState == -1) {
        if (FrameMode && ReceiveBuffer[0] == Stx) {
            FirstByte = Stx;
            if (ReceiveCount > 0 && ReceiveBuffer[ReceiveCount - 1] == Etx) {
                const bool isShort = ReceiveCount < ShortFrameLength;
                if (isShort)
                    ShortFrame = true; // only the caller clears it
                ReceiveState = isShort ? 2 : 1;
                ReceiveCount = 0;
            }
            return; // a frame keeps gathering across chunks until its ETX
        }
        if (!FrameMode && (ReceiveBuffer[0] == Ack || ReceiveBuffer[0] == Nak)) {
            FirstByte = ReceiveBuffer[0];
            ReceiveState = 1;
            ReceiveCount = 0;
            return;
        }
    }
    ReceiveState = 0;
    if (ReceiveCount > ExpectedLength) {
        ReceiveState = 1;
        // Later bytes land from offset 32 on and leave the completed reply's start alone.
        ReceiveCount = CompletedReceiveCount;
    }
}
