/*
 * Frames the link's byte stream with one partial buffer. Feed adds a byte at a time and asks
 * FrameLength how long the frame begun by the first held byte must be. It emits the frame once
 * that many bytes are held. Expire runs at the start of each Feed and drops a partial frame after
 * PartialFrameTimeout of silence.
 */
#include "tools/kv8sim/SimFrameParser.h"

#include "link/ScaleMemoryMap.h"

#include <numeric>

namespace {

constexpr int HeaderLength = 5; // command, RAM, EEPROM high, EEPROM low, n
constexpr int CountOffset = 4;

bool SumsToZero(const QByteArray &bytes)
{
    unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0U, [](unsigned total, char c) {
        return total + static_cast<std::uint8_t>(c);
    });
    return (sum & 0xFF) == 0;
}

} // namespace

int SimFrameParser::FrameLength() const
{
    using namespace ScaleMemoryMap;
    switch (static_cast<std::uint8_t>(partial[0])) {
    case CmdConnect:
    case CmdPoll:
        return 1;
    case CmdStart:
    case CmdDisconnect:
    case CmdRead:
        return HeaderLength + 1;
    case CmdWrite:
        // Until n has arrived, ask for one more byte than is held.
        if (partial.size() <= CountOffset)
            return static_cast<int>(partial.size()) + 1;
        return HeaderLength + static_cast<std::uint8_t>(partial[CountOffset]) + 1;
    default:
        return 0;
    }
}

std::vector<SimFrameParser::Frame> SimFrameParser::Feed(const QByteArray &bytes, Clock::time_point at)
{
    std::vector<Frame> frames;
    Expire(at);
    for (char c : bytes) {
        if (partial.isEmpty())
            firstByteTime = at;
        partial.append(c);
        lastByteTime = at;
        int length = FrameLength();
        if (length == 0) {
            // Length 0 comes only from the first byte, so exactly one byte is skipped and the next
            // byte may start a frame.
            partial.clear();
            ++skipped;
            continue;
        }
        if (partial.size() < length)
            continue;
        // Single-byte frames carry no checksum and count as good.
        Frame frame{partial, firstByteTime, length == 1 || SumsToZero(partial)};
        frames.push_back(std::move(frame));
        partial.clear();
    }
    return frames;
}

void SimFrameParser::Expire(Clock::time_point now)
{
    if (!partial.isEmpty() && now - lastByteTime >= PartialFrameTimeout) {
        skipped += static_cast<std::uint64_t>(partial.size());
        partial.clear();
    }
}

std::optional<SimFrameParser::Clock::time_point> SimFrameParser::ExpiryTime() const
{
    if (partial.isEmpty())
        return std::nullopt;
    return lastByteTime + PartialFrameTimeout;
}
