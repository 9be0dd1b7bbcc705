#pragma once
// The simulator's thread and its line: a pseudo-terminal it reads frames from and writes
// replies to, paced at the real byte time of a chosen speed. It waits with poll() on the
// master and an eventfd, so stopping is prompt. What to answer is the handler's business.

#include "tools/kv8sim/SimFrameParser.h"
#include "tools/kv8sim/SimOutputQueue.h"
#include "tools/kv8sim/SimPseudoTerminal.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>

class SimWire {
public:
    struct Answer {
        QByteArray Reply;        ///< empty: nothing is sent
        bool ByteByByte = false; ///< one byte per write even when not paced
        int DelayMs = 0;         ///< the reply starts this much later than it would
    };
    /// Called on the wire's thread for each complete frame, once its wire time has passed.
    using Handler = std::function<Answer(const QByteArray &frame, bool checksumOk)>;

    struct Counters {
        std::atomic<std::uint64_t> Received{0};
        std::atomic<std::uint64_t> Sent{0};
    };

    /// Opens the pseudo-terminal and starts the thread. counters must outlive the wire.
    /// Throws std::runtime_error when the pseudo-terminal or the eventfd cannot be had.
    SimWire(Handler handler, Counters &counters, std::uint32_t paceBaud);
    /// Stops the thread promptly; replies still queued are not sent.
    ~SimWire();
    SimWire(const SimWire &) = delete;
    SimWire &operator=(const SimWire &) = delete;

    QString DevicePath() const { return pty.SlavePath(); }
    /// 10 bits a byte at this speed; 0 answers at once. Applies to frames received later.
    void SetPaceBaud(std::uint32_t baud) { paceBaud = baud; }

private:
    using Clock = std::chrono::steady_clock;
    struct PendingFrame {
        SimFrameParser::Frame Frame;
        Clock::time_point Ready;
    };

    void Run();
    Clock::duration ByteTime() const;
    void ReadMaster(Clock::time_point now);
    void ActOnDueFrames(Clock::time_point now);
    void WriteDueBytes(Clock::time_point now);
    std::optional<Clock::time_point> NextWake() const;

    Handler handler;
    Counters &counters;
    std::atomic<std::uint32_t> paceBaud;
    SimPseudoTerminal pty;
    int stopFd = -1;
    // The thread's own state.
    SimFrameParser parser;
    SimOutputQueue output;
    std::deque<PendingFrame> pending;
    bool writeSingly = false;
    std::thread thread;
};
