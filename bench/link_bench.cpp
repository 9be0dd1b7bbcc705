// Link throughput against the simulated scale paced at 9600 bps, compared with the time the
// exchanged bytes need on the wire; and the CPU the link uses while it waits out a time-out.
// The last line is "ratio: X" (measured time / wire time; 1.10 or less is the target).
#include "link/Comm.h"
#include "link/SLXBusComm.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

using namespace ScaleMemoryMap;

namespace {

constexpr std::uint32_t Baud = 9600;
constexpr int BitsPerByte = 10;
constexpr int Exchanges = 100;
// The machine may be shared: the best of a few rounds shows the link's own cost.
constexpr int Rounds = 3;

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void OpenLink(TSLXBusComm &link, const QString &device, const QString &logDir)
{
    link.SetCommName(device);
    link.SetBaudRate(Baud);
    link.LogDir = logDir;
    link.DebugLogEnabled = true; // as the program runs it
    link.SetPortOpen(true);
}

struct TRound {
    double Measured = 0; ///< seconds
    std::uint64_t ToScale = 0;
    std::uint64_t FromScale = 0;
    double Wire() const { return static_cast<double>((ToScale + FromScale) * BitsPerByte) / Baud; }
};

TRound RunRound(TSLXBusComm &link, ScaleSimulator &simulator)
{
    const Location where = PLU(1);
    TRound round;
    const std::uint64_t received0 = simulator.BytesReceived();
    const std::uint64_t sent0 = simulator.BytesSent();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Exchanges; ++i) {
        link.DataBuffer[0] = static_cast<std::uint8_t>(i);
        if (!link.SendCommand(CmdWrite, where.Ram, where.Eeprom, 1))
            throw std::runtime_error("a write failed");
    }
    for (int i = 0; i < Exchanges; ++i) {
        if (!link.ReadBlock(CmdRead, where.Ram, where.Eeprom, 1))
            throw std::runtime_error("a read failed");
    }
    round.Measured = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    round.ToScale = simulator.BytesReceived() - received0;
    round.FromScale = simulator.BytesSent() - sent0;
    return round;
}

/// Runs the one-byte writes and reads; returns the best measured / wire time ratio.
double MeasureThroughput(const QString &logDir)
{
    SimOptions options;
    options.PaceBaud = Baud;
    ScaleSimulator simulator(options);
    TSLXBusComm link;
    OpenLink(link, simulator.Start(), logDir);
    if (!link.SendCommand(CmdConnect, 0, 0, 0) || !link.SendCommand(CmdStart, 0, 0, 0))
        throw std::runtime_error("the simulator does not answer");

    std::printf("%d one-byte writes + %d one-byte reads at %u bps against the simulator, "
                "%d rounds\n",
                Exchanges, Exchanges, Baud, Rounds);
    double best = 0;
    for (int i = 0; i < Rounds; ++i) {
        const TRound round = RunRound(link, simulator);
        const double ratio = round.Measured / round.Wire();
        const std::uint64_t total = round.ToScale + round.FromScale;
        best = i == 0 ? ratio : std::min(best, ratio);
        std::printf("  round %d: %llu bytes (%llu to the scale, %llu from it), measured %.1f ms, "
                    "wire time %.1f ms (%d bits a byte), measured / wire %.3f\n",
                    i + 1, static_cast<unsigned long long>(total),
                    static_cast<unsigned long long>(round.ToScale),
                    static_cast<unsigned long long>(round.FromScale), round.Measured * 1000,
                    round.Wire() * 1000, BitsPerByte, ratio);
    }
    link.SetPortOpen(false);
    std::printf("  best measured / wire: %.3f (target at most 1.10)\n", best);
    return best;
}

/// A read against a peer that never answers, with no retry: the share of one CPU used.
void MeasureIdleWait(const QString &logDir)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal");
    TSLXBusComm link;
    OpenLink(link, QString::fromLocal8Bit(name), logDir);
    link.RetryCount = 0;
    link.RetryInterval = 1500;

    QElapsedTimer clock;
    clock.start();
    const double cpu0 = CpuSeconds();
    const bool answered = link.ReadBlock(CmdRead, 0x92, 0x0020, 1);
    const double cpu = CpuSeconds() - cpu0;
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    link.SetPortOpen(false);
    close(master);

    std::printf("a read waiting out a %d ms time-out against a silent peer%s\n", link.RetryInterval,
                answered ? " (unexpectedly answered)" : "");
    std::printf("  wall: %.1f ms, CPU: %.2f ms, CPU share: %.3f %% (target below 5 %%)\n", wall * 1000,
                cpu * 1000, 100 * cpu / wall);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir logDir;
    try {
        const double ratio = MeasureThroughput(logDir.path() + QLatin1Char('/'));
        MeasureIdleWait(logDir.path() + QLatin1Char('/'));
        std::printf("ratio: %.3f\n", ratio);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "link_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
