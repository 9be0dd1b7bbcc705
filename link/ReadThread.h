#pragma once
// The serial port's receive thread: keeps a read outstanding on the device and posts every
// burst of bytes, line error and modem-line change to the port component as a notice. It waits
// on the device and the close signal together, so closing never waits for a time-out. It
// touches nothing but the device, the close signal and the notices it posts.
// Line errors and modem-line changes are sampled from the driver's counters whenever the thread
// wakes, since Linux offers no wait for them that poll() can share.

#include "link/CommThread.h"

#include <cstdint>

struct TSerialLineCounters;

class TReadThread : public TCommThread {
public:
    using TCommThread::TCommThread;
    ~TReadThread() override; ///< joins before the buffer goes

private:
    static constexpr int ReadSize = 2048;

    void Run() override;
    enum class TReadResult : std::uint8_t { Delivered, Nothing, PeerGone, Ended };

    TReadResult ReadAvailable();
    void ReportLineEvents(TSerialLineCounters &last);

    std::uint8_t buffer[ReadSize] = {};
};
