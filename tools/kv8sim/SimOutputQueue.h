#pragma once
// Reply bytes waiting for their time on the wire. Each byte has a due time on the steady
// clock, computed from where the previous reply ended, so lateness never accumulates.
// Not thread-safe; used by the simulator thread alone.

#include <QByteArray>
#include <chrono>
#include <deque>
#include <optional>

class SimOutputQueue {
public:
    using Clock = std::chrono::steady_clock;

    /// Queues a reply produced at now. With a zero spacing every byte is due at once; otherwise
    /// byte i is due (i + 1) spacings after the later of now and the end of the queued bytes.
    void Push(const QByteArray &bytes, Clock::time_point now, Clock::duration spacing);
    /// Removes and returns every byte due by now.
    QByteArray TakeDue(Clock::time_point now);
    /// Due time of the next byte; nothing when the queue is empty.
    std::optional<Clock::time_point> NextDue() const;
    void Clear();

private:
    struct Entry {
        char Byte;
        Clock::time_point Due;
    };
    std::deque<Entry> entries;
    Clock::time_point lastDue{};
};
