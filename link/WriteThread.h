#pragma once
// The serial port's transmit thread: writes queued blocks to the device strictly in the order
// they were queued, and posts the transmission-complete notice once when it starts with an
// empty queue and once each time the queue runs empty after at least one successful write.
// It waits on the device, its request signal and the close signal together.

#include "link/CommThread.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class TWriteThread : public TCommThread {
public:
    using TCommThread::TCommThread;
    ~TWriteThread() override; ///< joins, releases any blocks still queued

    /// Starts the thread; throws std::system_error when it or its request signal cannot be had.
    void Start() override;
    /// Queues a block of count bytes; the thread owns it from here. False when the thread has
    /// ended (the block is released).
    bool Queue(std::unique_ptr<std::uint8_t[]> block, std::uint16_t count);

private:
    struct TRequest {
        std::unique_ptr<std::uint8_t[]> Block;
        std::uint16_t Count = 0;
    };
    enum class TWake : std::uint8_t { Request, Closed, Failed };

    void Run() override;
    bool TakeRequest(TRequest &request);
    TWake WaitForRequest();
    bool CloseSignalled() const;
    /// false ends the thread; hangup tells whether a hangup request is due.
    bool WriteBlock(const TRequest &request, bool &hangup);

    int requestSignal = -1;
    std::mutex queueLock;
    std::deque<TRequest> queue;
};
