// idle_cpu: what an open, idle kv8manager window costs. The window runs offscreen with its port
// open on a silent kv8sim (a process of its own, so its work is not counted); the CPU time of
// this process over 10 s is its cost. The limit is 0.05 % of one core.
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "link/SLXBusComm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

constexpr int SettleMs = 2000;
constexpr int MeasureMs = 10000;
constexpr double LimitShare = 0.0005; // 0.05 % of a core

double ProcessCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void RunFor(int ms)
{
    QTimer::singleShot(ms, qApp, &QCoreApplication::quit);
    QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QProcess sim;
    sim.start(QStringLiteral(KV8_BINARY_DIR "/kv8sim"), {});
    if (!dir.isValid() || !sim.waitForStarted() || !sim.waitForReadyRead(10000)) {
        std::fprintf(stderr, "idle_cpu: cannot start kv8sim\n");
        return 1;
    }
    const QByteArray device = sim.readLine().trimmed();
    QFile config(dir.filePath(QStringLiteral("SLX.CFG")));
    if (!config.open(QIODevice::WriteOnly) || config.write("[COMM]\r\nPort=" + device + "\r\n") <= 0) {
        std::fprintf(stderr, "idle_cpu: cannot write SLX.CFG\n");
        return 1;
    }
    config.close();

    TStartupOptions options;
    options.ProgramDir = dir.path() + u'/';
    int result = 0;
    {
        TKV8Application kv8(options);
        kv8.MainForm().show();
        kv8.MainForm().ToolbarButton972Click();
        if (!kv8.MainForm().SLXBusComm1().isActive()) {
            std::fprintf(stderr, "idle_cpu: the port did not open\n");
            result = 1;
        } else {
            RunFor(SettleMs);
            const double cpuBefore = ProcessCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            RunFor(MeasureMs);
            const double cpu = ProcessCpuSeconds() - cpuBefore;
            const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
            const double share = cpu / seconds;
            std::printf("idle window, port open on a silent kv8sim: %.1f ms CPU in %.1f s\n", cpu * 1000.0,
                        seconds);
            std::printf("share of one core: %.4f %% (limit %.2f %%)\n", share * 100.0, LimitShare * 100.0);
            std::printf("ratio: %.3f\n", share / LimitShare);
            kv8.MainForm().ToolbarButton973Click();
        }
    }
    sim.kill();
    sim.waitForFinished();
    return result;
}
