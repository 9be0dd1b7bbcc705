// A full 70-PLU download by the real kv8cli against a simulator paced at 9600 bps, measured
// against the time its bytes need on the wire (10 bits a byte, both directions).
// The last line is "ratio: X", measured time over wire time.

#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t Baud = 9600;
constexpr int BitsPerByte = 10;
// An odd run count, so after sorting, index size / 2 is the true middle: with 5 ratios it picks
// the third.
constexpr int Runs = 5;

struct RunResult {
    double seconds = 0;
    std::uint64_t bytes = 0;
    bool ok = false;
};

// One line per PLU: the price n × 10.25 with two decimals, right-aligned in 8 characters, then a
// tab, the name, a tab and "kg", ending in CR LF; n = 3 gives "   30.75\tItem 3\tkg\r\n".
QByteArray PLUFileText()
{
    QByteArray text;
    for (int n = 1; n <= ScaleMemoryMap::PLUCount; ++n)
        text += QStringLiteral("%1\tItem %2\tkg\r\n").arg(n * 10.25, 8, 'f', 2).arg(n).toLatin1();
    return text;
}

RunResult Download(ScaleSimulator &sim, const QString &dir, const QString &file)
{
    // The simulator's byte counters keep growing across runs on the same instance, so this run's
    // traffic is the difference between the totals taken before and after it.
    const std::uint64_t before = sim.BytesReceived() + sim.BytesSent();
    QProcess cli;
    cli.setProgram(QStringLiteral(KV8_BINARY_DIR "/kv8cli"));
    cli.setArguments(
        {"--dir", dir, "--port", sim.DevicePath(), "--baud", QString::number(Baud), "download-plu", file});
    // The clock spans kv8cli's process start-up and exit as well as the exchange, so the ratio
    // includes the launch cost.
    const auto start = std::chrono::steady_clock::now();
    cli.start();
    const bool finished = cli.waitForFinished(60000);
    const auto end = std::chrono::steady_clock::now();
    RunResult result;
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.bytes = sim.BytesReceived() + sim.BytesSent() - before;
    // A run counts only if kv8cli finished within the 60 s wait, was not killed or crashed, and
    // exited with code 0.
    result.ok = finished && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    if (!result.ok)
        std::fprintf(stderr, "kv8cli failed: %s\n", cli.readAllStandardError().constData());
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SimOptions options;
    options.PaceBaud = Baud;
    ScaleSimulator sim(options);
    sim.Start();
    const QString file = dir.filePath(QStringLiteral("bench.SLX"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(PLUFileText()) < 0)
            return 1;
    }

    std::vector<double> ratios;
    for (int i = 0; i < Runs; ++i) {
        const RunResult run = Download(sim, dir.path(), file);
        if (!run.ok)
            return 1;
        // Wire time at 10 bits a byte; 4800 bytes at 9600 bps need 5 s.
        const double wire = static_cast<double>(run.bytes) * BitsPerByte / Baud;
        std::printf("run %d: %.3f s measured, %llu bytes, %.3f s on the wire\n", i + 1, run.seconds,
                    static_cast<unsigned long long>(run.bytes), wire);
        ratios.push_back(run.seconds / wire);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median of %d runs at %u bps\n", Runs, Baud);
    std::printf("ratio: %.3f\n", ratios[ratios.size() / 2]);
    return 0;
}
