// kv8sim: a KV8 scale on a pseudo-terminal, for trying the manager without a scale.

#include "tools/kv8sim/ScaleSimulator.h"
#include "tools/kv8sim/SimCommandLine.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <stdexcept>

namespace {

// Status for a simulator that fails to start, or for a memory-file error reported after it stops.
constexpr int ExitFailure = 1;
// Kept apart from runtime failures, for options the parser rejects.
constexpr int ExitBadOptions = 2;

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    SimCommandLine::Result command;
    try {
        command = SimCommandLine::Parse(arguments);
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "kv8sim: %s\nTry 'kv8sim --help'.\n", e.what());
        return ExitBadOptions;
    }
    // Help returns before any signal or simulator set-up, so it needs no pseudo-terminal.
    if (command.ShowHelp) {
        std::fputs(SimCommandLine::HelpText().toLocal8Bit().constData(), stdout);
        return 0;
    }

    // Blocked before the simulator's thread starts so that only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ScaleSimulator simulator(command.Options);
    try {
        const QString path = simulator.Start();
        // Only the device path goes to stdout, flushed at once, so a caller reading the pipe can
        // open the slave while this process keeps running.
        std::printf("%s\n", path.toLocal8Bit().constData());
        std::fflush(stdout);
    } catch (const std::runtime_error &e) {
        std::fprintf(stderr, "kv8sim: %s\n", e.what());
        return ExitFailure;
    }
    int signal = 0;
    // Waits until SIGINT or SIGTERM arrives; which one does not matter.
    sigwait(&stopSignals, &signal);
    simulator.Stop();
    // Checked after Stop, so an error reported while stopping still gives a failing exit status.
    if (!simulator.MemoryFileError().isEmpty()) {
        std::fprintf(stderr, "kv8sim: %s\n", simulator.MemoryFileError().toLocal8Bit().constData());
        return ExitFailure;
    }
    return 0;
}
