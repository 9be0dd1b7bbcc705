#pragma once
// What the scale says to each frame: acknowledgements, data replies from the memory, the live
// frame for the poll, and the faults a test asked for. Not thread-safe; the simulator guards it.

#include "tools/kv8sim/ScaleSimulator.h"
#include "tools/kv8sim/SimMemory.h"

#include <QByteArray>
#include <cstdint>

class SimResponder {
public:
    struct Outcome {
        QByteArray Reply; ///< bytes to send; empty when nothing is sent
        bool Answered = false;
        int DelayMs = 0; ///< how long the reply waits before it starts on the wire
    };

    /// The memory is read and written through this reference; it must outlive the responder.
    explicit SimResponder(SimMemory &memory);

    /// Acts on one complete frame (checksumOk as the parser found it) and returns the reply.
    Outcome Handle(const QByteArray &frame, bool checksumOk);

    /// Replaces the faults and restarts their counts.
    void SetFaults(const SimFaults &faults);
    SimFaults Faults() const { return faults; }
    /// Either a whole frame (STX ... ETX), sent as it is, or the text between STX and ETX.
    /// Empty gives the default reading.
    void SetLiveFrame(const QByteArray &frame);
    void SetIdentification(std::uint8_t id) { identification = id; }
    /// After this many more frames, answer and act on nothing; negative: never.
    void StopAnsweringAfter(int frames) { framesLeft = frames; }

private:
    QByteArray Act(const QByteArray &frame);
    QByteArray ReadReply(const QByteArray &request);
    QByteArray PollReply() const;
    QByteArray Deliver(QByteArray reply, int &delayMs);

    SimMemory &memory;
    SimFaults faults;
    QByteArray liveFrame;
    std::uint8_t identification = 0;
    int framesLeft = -1;
    std::uint64_t frameCount = 0;
    std::uint64_t replyCount = 0;
    std::uint64_t checkedReplyCount = 0;
    std::uint64_t readCount = 0;
};
