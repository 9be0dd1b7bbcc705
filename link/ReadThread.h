#pragma once
// The serial port's receive thread: keeps a read outstanding on the device and posts every
// burst of bytes, line error and modem-line change to the port component as a notice. It waits
// on the device and the close signal together, so closing never waits for a time-out. It
// touches nothing but the device, the close signal and the notices it posts.
// Line errors and modem-line changes are sampled from the driver's counters whenever the thread
// wakes, since Linux offers no wait for them that poll() can share.

#include "link/CommThread.h"

#include <atomic>
#include <cstdint>

struct TSerialLineCounters;

class TReadThread : public TCommThread {
public:
    /// inputEpoch: the port's count of input discards, stays valid until Join returns. Each data
    /// notice carries the count its bytes were read under, so the port can drop chunks that were
    /// read before a discard but posted after it.
    TReadThread(const TSerialDevice &device, int closeSignal, QObject *receiver,
                const std::atomic<std::uint32_t> &inputEpoch);
    ~TReadThread() override; ///< joins before the buffer goes

private:
    static constexpr int ReadSize = 2048;

    void Run() override;
    enum class TReadResult : std::uint8_t { Delivered, Nothing, PeerGone, Ended };

    TReadResult ReadAvailable();
    void ReportLineEvents(TSerialLineCounters &last);

    const std::atomic<std::uint32_t> &inputEpoch;
    std::uint8_t buffer[ReadSize] = {};
};
