#pragma once
// Gathers the chunks the serial port delivers into the reply of the exchange in progress, and
// checks a complete data reply against the request it answers. Pure functions of the bytes,
// so the receive handling can be tested and fuzzed without a port.

#include <cstdint>

class TReplyGatherer {
public:
    static constexpr int BufferSize = 64;

    /// buffer: the link's 64-byte ReceiveBuffer, which must outlive the gatherer.
    explicit TReplyGatherer(std::uint8_t (&buffer)[BufferSize]) : ReceiveBuffer(buffer) {}

    /// Starts a new reply: expectedLength 0 awaits an acknowledgement (or a frame-mode reply),
    /// otherwise a data reply completes when it holds more than expectedLength bytes.
    void Reset(int expectedLength);
    /// Appends a chunk (bytes beyond the buffer are dropped) and updates the state. In frame
    /// mode a reply of STX .. ETX shorter than 20 bytes sets shortFrame (never cleared here).
    void Feed(const std::uint8_t *chunk, int length, bool frameMode, bool &shortFrame);

    /// -1 waiting for the first bytes of an acknowledgement, 0 gathering, 1 complete, 2 complete
    /// with a short frame-mode reply.
    int State() const { return ReceiveState; }
    bool Complete() const { return ReceiveState > 0; }
    /// The recognised acknowledgement, rejection or STX; 0 otherwise.
    std::uint8_t FirstByte() const { return firstByte; }
    int Count() const { return ReceiveCount; }

private:
    std::uint8_t (&ReceiveBuffer)[BufferSize];
    std::int32_t ReceiveCount = 0;
    std::int32_t ReceiveState = -1;
    std::int32_t ExpectedLength = 0;
    std::uint8_t firstByte = 0;
};

/// True when reply (at least 6 + n bytes, 7 + n with a checksum) answers the read request
/// whose five header bytes are request: the echoed header (reply bytes 1..5) equals it, and,
/// when withChecksum, bytes 1 to 6 + n add up to 0 modulo 256. The lead byte is not examined.
bool DataReplyAnswers(const std::uint8_t *reply, const std::uint8_t *request, int n, bool withChecksum);
