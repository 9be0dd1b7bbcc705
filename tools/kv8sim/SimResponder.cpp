/*
 * Handle counts each frame and answers a bad checksum or a scheduled rejection with NAK; otherwise
 * Act picks the reply: ReadReply for reads, the live frame for polls, and an ACK after writes and
 * the other commands. Every reply then passes through Deliver, which may drop it, prefix noise or
 * a stray byte, or delay it. Each fault runs on its own counter (frames, replies, checksummed read
 * replies, reads), all reset by SetFaults, so a fault fires on every Nth event of its own kind.
 */
#include "tools/kv8sim/SimResponder.h"

#include "link/ScaleMemoryMap.h"

#include <algorithm>

namespace {

using namespace ScaleMemoryMap;

constexpr char ReadLeadByte = 0x06;
constexpr char NoiseByte = static_cast<char>(0xFF); // neither an acknowledgement nor a rejection
constexpr int RequestHeaderLength = 5;
constexpr int ShortLiveTextLength = 10;

// Zero or negative k disables a fault; with k = 3 it fires on counts 3, 6, 9 and so on.
bool Every(int k, std::uint64_t count)
{
    return k > 0 && count % static_cast<std::uint64_t>(k) == 0;
}

char Checksum(const QByteArray &bytes, int from)
{
    unsigned sum = 0;
    for (int i = from; i < bytes.size(); ++i)
        sum += static_cast<std::uint8_t>(bytes[i]);
    // Two's complement of the byte sum: a sum of 0x1F4 keeps 0xF4 and gives 0x0C, so the bytes
    // plus the checksum add up to 0 modulo 256.
    return static_cast<char>((256 - (sum & 0xFF)) & 0xFF);
}

// Bytes 2 and 3 of a request hold the EEPROM address, high byte first.
std::uint16_t EepromOf(const QByteArray &frame)
{
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(frame[2]) << 8) |
                                      static_cast<std::uint8_t>(frame[3]));
}

QByteArray DefaultLiveFrame()
{
    return static_cast<char>(Stx) + ScaleSimulator::ReadingText(1250, 1240, 1550) + static_cast<char>(Etx);
}

} // namespace

SimResponder::SimResponder(SimMemory &memory) : memory(memory), liveFrame(DefaultLiveFrame()) {}

void SimResponder::SetFaults(const SimFaults &newFaults)
{
    faults = newFaults;
    frameCount = replyCount = checkedReplyCount = readCount = 0;
}

void SimResponder::SetLiveFrame(const QByteArray &frame)
{
    if (frame.isEmpty())
        liveFrame = DefaultLiveFrame();
    else if (frame.startsWith(static_cast<char>(Stx)) && frame.endsWith(static_cast<char>(Etx)))
        liveFrame = frame;
    else
        liveFrame = static_cast<char>(Stx) + frame + static_cast<char>(Etx);
}

SimResponder::Outcome SimResponder::Handle(const QByteArray &frame, bool checksumOk)
{
    // At 0 the responder has stopped: the frame is neither counted nor acted on, and Answered is
    // false. A negative value never counts down.
    if (framesLeft == 0)
        return {};
    if (framesLeft > 0)
        --framesLeft;
    ++frameCount;
    QByteArray reply;
    if (!checksumOk || Every(faults.RejectEvery, frameCount))
        reply.append(static_cast<char>(Nak));
    else
        reply = Act(frame);
    int delayMs = 0;
    reply = Deliver(reply, delayMs);
    return {reply, !reply.isEmpty(), delayMs};
}

QByteArray SimResponder::Act(const QByteArray &frame)
{
    switch (static_cast<std::uint8_t>(frame[0])) {
    case CmdRead:
        return ReadReply(frame);
    case CmdPoll:
        return PollReply();
    case CmdWrite:
        if (EepromOf(frame) == faults.IgnoreWritesAt)
            break; // a location that does not keep what it is given
        memory.PokeBlock(static_cast<std::uint8_t>(frame[1]), EepromOf(frame),
                         frame.mid(RequestHeaderLength, frame.size() - RequestHeaderLength - 1));
        break;
    default: // connect, start, disconnect
        break;
    }
    return QByteArray(1, static_cast<char>(Ack));
}

QByteArray SimResponder::ReadReply(const QByteArray &request)
{
    const auto ram = static_cast<std::uint8_t>(request[1]);
    std::uint16_t eeprom = EepromOf(request);
    const int count = static_cast<std::uint8_t>(request[4]);
    QByteArray header = request.left(RequestHeaderLength);
    if (Every(faults.MisaddressEvery, ++readCount)) {
        // A well-formed reply, checksum and all, for the location after the one asked for.
        eeprom = static_cast<std::uint16_t>(eeprom + std::max(count, 1));
        header[2] = static_cast<char>(eeprom >> 8);
        header[3] = static_cast<char>(eeprom & 0xFF);
    }
    QByteArray reply(1, ReadLeadByte);
    reply += header;
    reply += memory.PeekBlock(ram, eeprom, count);
    // The identification byte comes from the options, and its reply carries no checksum.
    if (ram == Identification.Ram && eeprom == Identification.Eeprom) {
        if (count > 0)
            reply[1 + RequestHeaderLength] = static_cast<char>(identification);
        return reply;
    }
    // Summed from index 1, so the checksum covers the header and data but not the lead byte.
    reply += Checksum(reply, 1);
    ++checkedReplyCount;
    if (Every(faults.CorruptEvery, checkedReplyCount))
        reply.back() = static_cast<char>(reply.back() + 1);
    return reply;
}

QByteArray SimResponder::PollReply() const
{
    if (!faults.ShortLiveFrame)
        return liveFrame;
    return static_cast<char>(Stx) + liveFrame.mid(1, ShortLiveTextLength) + static_cast<char>(Etx);
}

QByteArray SimResponder::Deliver(QByteArray reply, int &delayMs)
{
    ++replyCount;
    if (Every(faults.DropEvery, replyCount))
        return {};
    if (Every(faults.NoiseEvery, replyCount))
        reply.prepend(NoiseByte);
    if (faults.StrayBefore > 0 && replyCount == static_cast<std::uint64_t>(faults.StrayBefore))
        reply.prepend(static_cast<char>(faults.StrayByte));
    if (Every(faults.LateEvery, replyCount))
        delayMs = std::max(0, faults.LateMs);
    return reply;
}
