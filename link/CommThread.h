#pragma once
// What the serial port's receive and transmit threads share: the device, the close signal and
// the receiver of their notices, which stay valid until Join returns, and a running flag that
// the thread clears before its last notice.

#include <atomic>
#include <thread>

class QObject;
class TSerialDevice;

class TCommThread {
public:
    /// device and closeSignal (an eventfd) stay valid until Join returns; notices go to receiver.
    TCommThread(const TSerialDevice &device, int closeSignal, QObject *receiver);
    /// Joins. A derived thread whose Run uses its own members joins in its own destructor
    /// first, as they are gone by the time this one runs.
    virtual ~TCommThread();
    TCommThread(const TCommThread &) = delete;
    TCommThread &operator=(const TCommThread &) = delete;

    /// Starts the thread; throws std::system_error when it cannot be created.
    virtual void Start();
    /// Waits for the thread to end (the close signal must be set, or it has ended by itself).
    void Join();
    /// False once the thread has ended (by closing or on an error).
    bool Running() const { return running; }

protected:
    virtual void Run() = 0;

    const TSerialDevice &device;
    const int closeSignal;
    QObject *const receiver;
    std::atomic<bool> running{false};

private:
    std::thread thread;
};
