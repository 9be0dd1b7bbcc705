/*
 * Creates, starts and joins the thread behind the port's receive and transmit threads; running is
 * set before the thread exists, so Run can clear it.
 */
#include "link/CommThread.h"

TCommThread::TCommThread(const TSerialDevice &device, int closeSignal, QObject *receiver)
    : device(device), closeSignal(closeSignal), receiver(receiver)
{
}

TCommThread::~TCommThread()
{
    Join();
}

void TCommThread::Start()
{
    running = true;
    try {
        thread = std::thread([this] { Run(); });
    } catch (...) {
        running = false;
        throw;
    }
}

void TCommThread::Join()
{
    if (thread.joinable())
        thread.join();
}
