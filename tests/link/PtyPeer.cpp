/*
 * Plays the master side of a pseudo-terminal for the link tests. The constructor allocates a
 * non-blocking master and an eventfd that serves as a stop signal. Respond starts a thread whose
 * Run loop reads the master; TakeRequests cuts the bytes into requests by command length, records
 * each one under the mutex, and writes the responder's reply through Send. Without a responder,
 * tests use Read and Write directly. CloseMaster signals the eventfd and joins the thread before
 * closing the master, so the thread never uses a closed handle.
 */
#include "PtyPeer.h"

#include "link/SLXBusComm.h"

#include <QElapsedTimer>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

/// Length of the request starting pending, as the link frames them; 0 when not yet known.
int RequestLength(const QByteArray &pending)
{
    // The caller must pass a non-empty buffer; TakeRequests checks this before calling.
    const auto command = static_cast<std::uint8_t>(pending.at(0));
    if (command == ScaleMemoryMap::CmdConnect || command == ScaleMemoryMap::CmdPoll)
        return 1;
    if (command == ScaleMemoryMap::CmdRead)
        return 6;
    // Other commands carry their data length in byte 4, followed by that data and one checksum.
    // For example, "77 92 00 20 01 ab 2b" gives 6 + 1 = 7. With fewer than five bytes, the length
    // is not known yet.
    return pending.size() >= 5 ? 6 + static_cast<std::uint8_t>(pending.at(4)) : 0;
}

} // namespace

TPtyPeer::TPtyPeer()
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128] = {};
    ::ptsname_r(master, name, sizeof name);
    slavePath = QString::fromLocal8Bit(name);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    stopSignal = ::eventfd(0, EFD_CLOEXEC);
}

TPtyPeer::~TPtyPeer()
{
    CloseMaster();
    ::close(stopSignal);
}

void TPtyPeer::Respond(TResponder responder)
{
    thread = std::thread([this, responder = std::move(responder)] { Run(responder); });
}

void TPtyPeer::RespondWith(std::vector<TPeerReply> replies)
{
    Respond([replies = std::move(replies)](const QByteArray &, int index) {
        return index < static_cast<int>(replies.size()) ? replies[index] : TPeerReply{};
    });
}

std::vector<QByteArray> TPtyPeer::Requests() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return requests;
}

void TPtyPeer::Run(const TResponder &responder)
{
    QByteArray pending;
    for (;;) {
        pollfd fds[2] = {{stopSignal, POLLIN, 0}, {master, POLLIN, 0}};
        ::poll(fds, 2, -1);
        // A stop signal wins over pending input, even when both are ready in the same poll.
        if (fds[0].revents != 0)
            return;
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            pending.append(buffer, static_cast<int>(n));
            TakeRequests(pending, responder);
        } else if (n < 0 && errno != EAGAIN) {
            // No slave open (EIO): wait a little instead of spinning on the hangup.
            pollfd stop = {stopSignal, POLLIN, 0};
            if (::poll(&stop, 1, 10) > 0)
                return;
        }
    }
}

void TPtyPeer::TakeRequests(QByteArray &pending, const TResponder &responder)
{
    while (!pending.isEmpty()) {
        const int length = RequestLength(pending);
        if (length == 0 || pending.size() < length)
            return;
        // Bytes after the cut stay in pending for the next request, and a partial request waits
        // for more input.
        const QByteArray request = pending.left(length);
        pending.remove(0, length);
        int index = 0;
        {
            const std::lock_guard<std::mutex> guard(lock);
            // The index is the count before the push, so the first request is 0 and matches
            // replies[0] in RespondWith.
            index = static_cast<int>(requests.size());
            requests.push_back(request);
        }
        // The responder runs outside the lock, so Requests() on the test thread never waits for
        // it.
        Send(responder(request, index));
    }
}

void TPtyPeer::Send(const TPeerReply &reply)
{
    if (!reply.ByteByByte) {
        Write(reply.Bytes);
        return;
    }
    for (char byte : reply.Bytes) {
        Write(QByteArray(1, byte));
        // The 5 ms gap makes the receiving side see the bytes in separate reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QByteArray TPtyPeer::Read(int count, int timeoutMs)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    // Each poll lasts at most 10 ms, so the time-out is checked often. One read may take up to 256
    // bytes, so more than count can be returned.
    while (got.size() < count && clock.elapsed() < timeoutMs) {
        pollfd fd = {master, POLLIN, 0};
        if (::poll(&fd, 1, 10) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, static_cast<int>(n));
    }
    return got;
}

void TPtyPeer::Write(const QByteArray &bytes)
{
    qsizetype done = 0;
    // Loops over partial writes; EAGAIN and EINTR retry at once, and any other error abandons the
    // rest.
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
    }
}

void TPtyPeer::CloseMaster()
{
    ::eventfd_write(stopSignal, 1);
    if (thread.joinable())
        thread.join();
    // The handle is reset to -1, so a second call, such as the destructor's after a test's own
    // CloseMaster, closes nothing twice.
    if (master >= 0)
        ::close(master);
    master = -1;
}

QByteArray DataReply(const QByteArray &request, const QByteArray &data, bool withChecksum, bool corrupt)
{
    QByteArray reply(1, '\x02');
    reply += request.left(5);
    reply += data;
    if (withChecksum) {
        // The checksum covers every byte after the lead 0x02, header and data alike.
        std::uint8_t checksum =
            TSLXBusComm::Checksum(reinterpret_cast<const std::uint8_t *>(reply.constData()) + 1,
                                  static_cast<int>(reply.size() - 1));
        if (corrupt)
            checksum = static_cast<std::uint8_t>(checksum + 1);
        reply += static_cast<char>(checksum);
    }
    return reply;
}

QByteArray Bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}
