// The link's receive handling fed random chunks: whatever arrives, the reply buffer is never
// overrun, the state stays one of its four values, and a data reply is accepted only when it
// echoes the request's header.
//
// Input: byte 0 the expected length (0: an acknowledgement), byte 1 bit 0 frame mode, then
// chunks, each a length byte followed by that many bytes.

#include "FuzzSupport.h"
#include "link/ReplyGatherer.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int expected = data[0] % (TReplyGatherer::BufferSize - 6);
    const bool frameMode = (data[1] & 1) != 0;
    std::uint8_t buffer[TReplyGatherer::BufferSize] = {};
    TReplyGatherer gatherer(buffer);
    gatherer.Reset(expected);
    bool shortFrame = false;
    for (std::size_t at = 2; at < size;) {
        const int length = std::min<int>(data[at], static_cast<int>(size - at - 1));
        gatherer.Feed(data + at + 1, length, frameMode, shortFrame);
        at += 1 + static_cast<std::size_t>(length);
        FUZZ_CHECK(gatherer.Count() >= 0 && gatherer.Count() <= TReplyGatherer::BufferSize);
        FUZZ_CHECK(gatherer.State() >= -1 && gatherer.State() <= 2);
        FUZZ_CHECK(!shortFrame || frameMode);
    }
    if (expected >= 6 && gatherer.Complete()) {
        const int n = expected - 6;
        const std::uint8_t request[5] = {0x55, 0xF9, 0x00, 0xE0, static_cast<std::uint8_t>(n)};
        if (DataReplyAnswers(buffer, request, n, true))
            FUZZ_CHECK(std::memcmp(buffer + 1, request, sizeof request) == 0);
    }
    return 0;
}
