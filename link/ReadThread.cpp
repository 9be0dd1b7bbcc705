#include "link/ReadThread.h"

#include "link/CommNotice.h"
#include "platform/SerialDevice.h"
#include "platform/ThreadPriority.h"

#include <cerrno>
#include <poll.h>

TReadThread::TReadThread(const TSerialDevice &device, int closeSignal, QObject *receiver,
                         const std::atomic<std::uint32_t> &inputEpoch)
    : TCommThread(device, closeSignal, receiver), inputEpoch(inputEpoch)
{
}

TReadThread::~TReadThread()
{
    Join();
}

void TReadThread::Run()
{
    // Received bytes are taken from the driver promptly, also on a busy machine.
    ThreadPriority::RaiseCurrentThread(2);
    TSerialLineCounters counters;
    const bool hasCounters = device.ReadLineCounters(counters);
    bool hangup = false;
    for (;;) {
        pollfd fds[2] = {{closeSignal, POLLIN, 0}, {device.Handle(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            hangup = true;
            break;
        }
        if (fds[0].revents != 0)
            break;
        if (hasCounters)
            ReportLineEvents(counters);
        const short events = fds[1].revents;
        if ((events & POLLNVAL) != 0)
            break; // closed under us: end quietly
        if ((events & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        const TReadResult result = ReadAvailable();
        if (result == TReadResult::Ended)
            break;
        if (result == TReadResult::PeerGone ||
            (result == TReadResult::Nothing && (events & (POLLHUP | POLLERR)) != 0)) {
            hangup = true;
            break;
        }
    }
    device.Purge(true, false);
    // Cleared before the hangup notice, so whoever handles it sees the thread as gone.
    running = false;
    if (hangup)
        PostCommNotice(receiver, NoticeRequestHangup);
}

TReadThread::TReadResult TReadThread::ReadAvailable()
{
    // A discard (flush, then a new epoch) that overlaps the read makes the two epochs differ:
    // the bytes may predate the flush, so they are not posted at all.
    const std::uint32_t epochBefore = inputEpoch.load();
    const ssize_t n = device.Read(buffer, ReadSize);
    const std::uint32_t epochAfter = inputEpoch.load();
    if (n > 0) {
        if (epochBefore == epochAfter)
            PostCommData(receiver, buffer, static_cast<std::uint32_t>(n), epochBefore);
        return TReadResult::Delivered;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return TReadResult::Nothing;
    // EBADF: the port was closed under us. End of file or EIO: the peer is gone.
    return n < 0 && errno == EBADF ? TReadResult::Ended : TReadResult::PeerGone;
}

void TReadThread::ReportLineEvents(TSerialLineCounters &last)
{
    TSerialLineCounters now;
    if (!device.ReadLineCounters(now))
        return;
    std::uint32_t errors = 0;
    if (now.BufferOverrun != last.BufferOverrun)
        errors |= LineErrorReceiveOverflow;
    if (now.Overrun != last.Overrun)
        errors |= LineErrorOverrun;
    if (now.Parity != last.Parity)
        errors |= LineErrorParity;
    if (now.Frame != last.Frame)
        errors |= LineErrorFrame;
    if (now.Break != last.Break)
        errors |= LineErrorBreak;
    std::uint32_t modem = 0;
    if (now.CarrierDetect != last.CarrierDetect)
        modem |= 8;
    if (now.Ring != last.Ring)
        modem |= 4;
    if (errors != 0)
        PostCommNotice(receiver, NoticeReceiveError, errors);
    if (modem != 0)
        PostCommNotice(receiver, NoticeModemState, modem);
    last = now;
}
