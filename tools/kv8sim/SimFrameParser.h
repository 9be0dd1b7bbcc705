#pragma once
// Cuts the byte stream from the link into frames by their command byte. Single-byte commands
// (connect, poll) stand alone; start, disconnect and read requests are 6 bytes; a write is
// 6 + n bytes with n in byte 4. Bytes that start no known frame are skipped, so a stray byte
// costs one frame at most. Not thread-safe.

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class SimFrameParser {
public:
    using Clock = std::chrono::steady_clock;

    struct Frame {
        QByteArray Bytes;
        Clock::time_point FirstByteTime; ///< when the frame's first byte arrived
        bool ChecksumOk = true;          ///< all bytes sum to 0 mod 256 (single-byte frames: true)
    };

    /// A partial frame followed by this much silence is dropped, so a client that went away
    /// mid-frame does not spoil the next client's first frame.
    static constexpr std::chrono::milliseconds PartialFrameTimeout{300};

    /// Adds bytes that arrived at time at; returns the frames they complete, in order.
    std::vector<Frame> Feed(const QByteArray &bytes, Clock::time_point at);
    /// Drops a partial frame whose last byte is older than PartialFrameTimeout.
    void Expire(Clock::time_point now);
    /// When Expire would next drop something; nothing when no partial frame is held.
    std::optional<Clock::time_point> ExpiryTime() const;
    /// Bytes skipped because they started no known frame.
    std::uint64_t SkippedBytes() const { return skipped; }

private:
    /// Full length of the frame begun in partial (0: its first byte starts no frame); for a
    /// write the length is known once its byte 4 is in.
    int FrameLength() const;

    QByteArray partial;
    Clock::time_point firstByteTime;
    Clock::time_point lastByteTime;
    std::uint64_t skipped = 0;
};
