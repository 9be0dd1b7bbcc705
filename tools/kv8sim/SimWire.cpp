#include "tools/kv8sim/SimWire.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int BitsPerByte = 10; // start, 8 data, stop
constexpr auto ByteByByteGap = 3ms;
constexpr auto HangupBackoff = 20ms;

timespec ToTimespec(std::chrono::steady_clock::duration d)
{
    d = std::max(d, std::chrono::steady_clock::duration::zero());
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - secs);
    return {static_cast<time_t>(secs.count()), static_cast<long>(nanos.count())};
}

} // namespace

SimWire::SimWire(Handler handlerFn, Counters &counterRef, std::uint32_t baud)
    : handler(std::move(handlerFn)), counters(counterRef), paceBaud(baud)
{
    stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0)
        throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
    thread = std::thread([this] { Run(); });
}

SimWire::~SimWire()
{
    const std::uint64_t one = 1;
    // An eventfd write of 1 cannot fail short of an overflow, which one write never causes.
    [[maybe_unused]] ssize_t n = ::write(stopFd, &one, sizeof one);
    thread.join();
    ::close(stopFd);
}

SimWire::Clock::duration SimWire::ByteTime() const
{
    const std::uint32_t baud = paceBaud;
    if (baud == 0)
        return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(1'000'000'000LL * BitsPerByte / baud));
}

void SimWire::Run()
{
    // The default 50 us slack on every sleep would add up to a visible share of a byte time.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    pollfd fds[2] = {{pty.MasterFd(), POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        Clock::time_point now = Clock::now();
        parser.Expire(now);
        ActOnDueFrames(now);
        WriteDueBytes(now);
        std::optional<Clock::time_point> wake = NextWake();
        timespec timeout{};
        if (wake)
            timeout = ToTimespec(*wake - Clock::now());
        int ready = ppoll(fds, 2, wake ? &timeout : nullptr, nullptr);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents & POLLIN)
            ReadMaster(Clock::now());
        else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Not expected while we hold a slave descriptor; do not spin if it happens anyway.
            timespec pause = ToTimespec(HangupBackoff);
            ppoll(&fds[1], 1, &pause, nullptr);
        }
    }
}

void SimWire::ReadMaster(Clock::time_point now)
{
    char buffer[4096];
    ssize_t n = ::read(pty.MasterFd(), buffer, sizeof buffer);
    if (n <= 0)
        return;
    counters.Received += static_cast<std::uint64_t>(n);
    const Clock::duration byteTime = ByteTime();
    for (SimFrameParser::Frame &frame : parser.Feed(QByteArray(buffer, static_cast<int>(n)), now)) {
        // The frame counts as received once its bytes would have needed that long on the wire.
        Clock::time_point readyAt = frame.FirstByteTime + byteTime * frame.Bytes.size();
        if (!pending.empty())
            readyAt = std::max(readyAt, pending.back().Ready);
        pending.push_back({std::move(frame), readyAt});
    }
}

void SimWire::ActOnDueFrames(Clock::time_point now)
{
    while (!pending.empty() && pending.front().Ready <= now) {
        const SimFrameParser::Frame frame = std::move(pending.front().Frame);
        // The reply starts when the frame was complete on the wire, not when this thread woke.
        const Clock::time_point readyAt = pending.front().Ready;
        pending.pop_front();
        Answer answer = handler(frame.Bytes, frame.ChecksumOk);
        const Clock::duration byteTime = ByteTime();
        writeSingly = answer.ByteByByte || byteTime != Clock::duration::zero();
        Clock::duration spacing = byteTime;
        if (answer.ByteByByte)
            spacing = std::max<Clock::duration>(spacing, ByteByByteGap);
        output.Push(answer.Reply, readyAt + std::chrono::milliseconds(answer.DelayMs), spacing);
    }
}

void SimWire::WriteDueBytes(Clock::time_point now)
{
    const QByteArray due = output.TakeDue(now);
    const int chunk = writeSingly ? 1 : static_cast<int>(due.size());
    for (int at = 0; at < due.size(); at += chunk) {
        ssize_t n;
        do
            n = ::write(pty.MasterFd(), due.constData() + at,
                        static_cast<size_t>(std::min<qsizetype>(chunk, due.size() - at)));
        while (n < 0 && errno == EINTR);
        // A full input queue means nobody reads the line: the bytes are lost, as on a real wire.
        if (n < 0)
            return;
        counters.Sent += static_cast<std::uint64_t>(n);
    }
}

std::optional<SimWire::Clock::time_point> SimWire::NextWake() const
{
    std::optional<Clock::time_point> wake = output.NextDue();
    auto earliest = [&wake](std::optional<Clock::time_point> t) {
        if (t && (!wake || *t < wake))
            wake = t;
    };
    if (!pending.empty())
        earliest(pending.front().Ready);
    earliest(parser.ExpiryTime());
    return wake;
}
