#pragma once
// The serial port's receive thread: keeps a read outstanding on the device and posts every
// burst of bytes, line error and modem-line change to the port component as a notice. It waits
// on the device and the close signal together, so closing never waits for a time-out. It
// touches nothing but the device, the close signal and the notices it posts.
// Line errors and modem-line changes are sampled from the driver's counters whenever the thread
// wakes, since Linux offers no wait for them that poll() can share.

#include <atomic>
#include <cstdint>
#include <thread>

class QObject;
class TSerialDevice;
struct TSerialLineCounters;

class TReadThread
{
public:
    /// device and closeSignal (an eventfd) stay valid until Join returns; notices go to receiver.
    TReadThread(const TSerialDevice &device, int closeSignal, QObject *receiver);
    ~TReadThread(); ///< joins
    TReadThread(const TReadThread &) = delete;
    TReadThread &operator=(const TReadThread &) = delete;

    /// Starts the thread; throws std::system_error when it cannot be created.
    void Start();
    /// Waits for the thread to end (the close signal must be set, or it has ended by itself).
    void Join();
    bool Running() const { return running; }

private:
    static constexpr int ReadSize = 2048;

    void Run();
    enum class TReadResult : std::uint8_t { Delivered, Nothing, PeerGone, Ended };

    TReadResult ReadAvailable();
    void ReportLineEvents(TSerialLineCounters &last);

    const TSerialDevice &device;
    const int closeSignal;
    QObject *const receiver;
    std::atomic<bool> running{false};
    std::thread thread;
    std::uint8_t buffer[ReadSize] = {};
};
