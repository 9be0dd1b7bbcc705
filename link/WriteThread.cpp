/*
 * Runs a transmit thread that takes blocks from a mutex-guarded queue, filled by Queue on other
 * threads, and writes them to the serial device in turn. Queue wakes it through an eventfd counter
 * that it polls together with the close signal. Whenever the queue runs dry after a write, and
 * once at the start, it drains the device and posts the transmission-complete notice. A failed
 * write or poll ends it with a hangup notice; a close ends it quietly.
 */
#include "link/WriteThread.h"

#include "link/CommNotice.h"
#include "platform/SerialDevice.h"
#include "platform/ThreadPriority.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

TWriteThread::~TWriteThread()
{
    // Joined before the eventfd is closed, since the running thread still polls it.
    Join();
    if (requestSignal >= 0)
        ::close(requestSignal);
}

void TWriteThread::Start()
{
    // Made before the thread starts, so it never polls -1; non-blocking, so the read after a wake
    // cannot stall.
    requestSignal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (requestSignal < 0)
        throw std::system_error(errno, std::generic_category());
    TCommThread::Start();
}

bool TWriteThread::Queue(std::unique_ptr<std::uint8_t[]> block, std::uint16_t count)
{
    if (!running)
        return false;
    {
        const std::lock_guard<std::mutex> guard(queueLock);
        queue.push_back({std::move(block), count});
    }
    ::eventfd_write(requestSignal, 1);
    return true;
}

void TWriteThread::Run()
{
    ThreadPriority::RaiseCurrentThread(1); // one step below the receive thread
    // True at the start, so a thread with nothing queued posts one transmission-complete notice
    // before its first wait.
    bool notify = true;
    bool hangup = false;
    for (;;) {
        TRequest request;
        if (!TakeRequest(request)) {
            if (notify) {
                device.Drain();
                PostCommNotice(receiver, NoticeSendDataEmpty);
            }
            notify = false;
            const TWake wake = WaitForRequest();
            if (wake == TWake::Request)
                continue;
            hangup = wake == TWake::Failed;
            break;
        }
        // The close signal is checked before every block, so blocks still queued at a close are
        // not written.
        if (CloseSignalled() || !WriteBlock(request, hangup))
            break;
        notify = true;
    }
    device.Purge(false, true);
    // Cleared before the hangup notice, so whoever handles it sees the thread as gone.
    running = false;
    {
        const std::lock_guard<std::mutex> guard(queueLock);
        queue.clear();
    }
    if (hangup)
        PostCommNotice(receiver, NoticeRequestHangup);
}

bool TWriteThread::TakeRequest(TRequest &request)
{
    const std::lock_guard<std::mutex> guard(queueLock);
    if (queue.empty())
        return false;
    request = std::move(queue.front());
    queue.pop_front();
    return true;
}

TWriteThread::TWake TWriteThread::WaitForRequest()
{
    for (;;) {
        pollfd fds[2] = {{closeSignal, POLLIN, 0}, {requestSignal, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return TWake::Failed;
        }
        if (fds[0].revents != 0)
            return TWake::Closed;
        eventfd_t ignored = 0;
        ::eventfd_read(requestSignal, &ignored);
        return TWake::Request;
    }
}

bool TWriteThread::CloseSignalled() const
{
    pollfd fd = {closeSignal, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
}

bool TWriteThread::WriteBlock(const TRequest &request, bool &hangup)
{
    std::size_t done = 0;
    while (done < request.Count) {
        const ssize_t n = device.Write(request.Block.get() + done, request.Count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EBADF)
            return false; // closed under us: end quietly
        if (!(n < 0 && errno == EAGAIN)) {
            hangup = true;
            return false;
        }
        // EAGAIN: wait for room on the device or for the close signal, then write the rest of the
        // block.
        pollfd fds[2] = {{closeSignal, POLLIN, 0}, {device.Handle(), POLLOUT, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            hangup = true;
            return false;
        }
        const short events = fds[1].revents;
        if (fds[0].revents != 0 || (events & POLLNVAL) != 0)
            return false;
        if ((events & (POLLHUP | POLLERR)) != 0 && (events & POLLOUT) == 0) {
            hangup = true;
            return false;
        }
    }
    return true;
}
