/*
 * Reply bytes wait in one deque in push order, each with its due time; TakeDue stops at the first
 * byte not yet due, and lastDue, where the last queued byte falls, chains each new reply after the
 * previous one.
 */
#include "tools/kv8sim/SimOutputQueue.h"

#include <algorithm>

void SimOutputQueue::Push(const QByteArray &bytes, Clock::time_point now, Clock::duration spacing)
{
    // Worked: spacing 1 ms, previous reply ending at t+5 and now t+2, so the bytes fall due at
    // t+6, t+7, and so on.
    Clock::time_point base = std::max(now, lastDue);
    for (int i = 0; i < bytes.size(); ++i) {
        lastDue = base + spacing * (i + 1);
        entries.push_back({bytes[i], spacing == Clock::duration::zero() ? now : lastDue});
    }
}

QByteArray SimOutputQueue::TakeDue(Clock::time_point now)
{
    QByteArray due;
    while (!entries.empty() && entries.front().Due <= now) {
        due.append(entries.front().Byte);
        entries.pop_front();
    }
    return due;
}

std::optional<SimOutputQueue::Clock::time_point> SimOutputQueue::NextDue() const
{
    if (entries.empty())
        return std::nullopt;
    return entries.front().Due;
}

void SimOutputQueue::Clear()
{
    entries.clear();
    lastDue = {};
}
