/*
 * Turns SIGINT into a call on the event loop: the handler only writes a byte to a non-blocking
 * pipe whose read end a QSocketNotifier watches, and Drain empties the pipe and runs the cancel
 * action once per wakeup.
 */
#include "tools/kv8cli/SignalCancel.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t signalPipe = -1;

void OnSigInt(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Nothing to do if the pipe is full: a cancel is already pending.
    [[maybe_unused]] ssize_t n = ::write(signalPipe, &byte, 1);
    errno = savedErrno;
}

} // namespace

TSignalCancel::TSignalCancel(std::function<void()> onCancelFn) : onCancel(std::move(onCancelFn))
{
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the signal pipe");
    signalPipe = pipeFds[1];
    notifier = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { Drain(); });
    struct sigaction action {};
    action.sa_handler = OnSigInt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default after one delivery, so a second Ctrl-C ends the program;
    // SA_RESTART keeps interrupted system calls going.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
}

TSignalCancel::~TSignalCancel()
{
    ::signal(SIGINT, SIG_DFL);
    signalPipe = -1;
    notifier.reset();
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

void TSignalCancel::Drain()
{
    char bytes[16];
    while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    if (onCancel)
        onCancel();
}
