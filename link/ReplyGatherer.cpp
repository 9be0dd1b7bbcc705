#include "link/ReplyGatherer.h"

#include "link/ScaleMemoryMap.h"

#include <algorithm>
#include <cstring>

using namespace ScaleMemoryMap;

namespace {

constexpr std::int32_t CompletedReceiveCount = 32;
constexpr std::int32_t ShortFrameLength = 20;
constexpr int RequestHeaderLength = 5;

} // namespace

void TReplyGatherer::Reset(int expectedLength)
{
    firstByte = 0;
    ReceiveState = -1;
    ReceiveCount = 0;
    ExpectedLength = expectedLength;
}

void TReplyGatherer::Feed(const std::uint8_t *chunk, int length, bool frameMode, bool &shortFrame)
{
    if (length <= 0)
        return;
    const int room = std::max(0, BufferSize - ReceiveCount);
    const int taken = std::min(length, room); // the rest of the chunk is dropped
    std::memcpy(ReceiveBuffer + ReceiveCount, chunk, static_cast<std::size_t>(taken));
    ReceiveCount += taken;

    if (ExpectedLength == 0 && ReceiveState == -1) {
        if (frameMode && ReceiveBuffer[0] == Stx) {
            firstByte = Stx;
            if (ReceiveCount > 0 && ReceiveBuffer[ReceiveCount - 1] == Etx) {
                const bool isShort = ReceiveCount < ShortFrameLength;
                if (isShort)
                    shortFrame = true; // only the caller clears it
                ReceiveState = isShort ? 2 : 1;
                ReceiveCount = 0;
            }
            return; // a frame keeps gathering across chunks until its ETX
        }
        if (!frameMode && (ReceiveBuffer[0] == Ack || ReceiveBuffer[0] == Nak)) {
            firstByte = ReceiveBuffer[0];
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

bool DataReplyAnswers(const std::uint8_t *reply, const std::uint8_t *request, int n, bool withChecksum)
{
    // A reply one byte off, or one to another request, can pass an 8-bit checksum by chance.
    if (std::memcmp(reply + 1, request, RequestHeaderLength) != 0)
        return false;
    if (!withChecksum)
        return true;
    unsigned sum = 0;
    for (int i = 1; i <= RequestHeaderLength + 1 + n; ++i)
        sum += reply[i];
    return (sum & 0xFF) == 0;
}
