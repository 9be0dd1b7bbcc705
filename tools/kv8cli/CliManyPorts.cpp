#include "tools/kv8cli/CliManyPorts.h"

#include "tools/kv8cli/SignalCancel.h"

#include <QEventLoop>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

const QString OwnPrefix = QStringLiteral("kv8cli: ");

// One port's child process and what it has printed so far.
struct TPortRun {
    QString Port;
    std::unique_ptr<QProcess> Process;
    QByteArray Pending[2]; // the unfinished last line of standard output and standard error
    QString LastLine[2];   // the last non-empty line of each
    int Exit = CliExitError;
    QString Failure; // why the child could not start or did not end normally
    bool Running = false;
};

enum TStream : std::uint8_t { StdOut, StdErr };

void CheckDistinct(const QStringList &ports)
{
    for (qsizetype i = 0; i < ports.size(); ++i)
        if (ports.indexOf(ports[i], i + 1) >= 0)
            throw ECliUsage(QStringLiteral("--port %1 is given twice").arg(ports[i]));
}

// Passes the complete lines of bytes on, each after the port; keeps an unfinished last line.
void ForwardLines(TPortRun &run, TStream stream, const QByteArray &bytes, std::FILE *to, bool flushAll)
{
    QByteArray &pending = run.Pending[stream];
    pending += bytes;
    const QByteArray prefix = run.Port.toLocal8Bit() + ": ";
    qsizetype start = 0;
    for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0 || (flushAll && start < pending.size());) {
        if (end < 0)
            end = pending.size();
        QByteArray line = pending.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray text = prefix + line + '\n';
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), to);
        if (!line.trimmed().isEmpty())
            run.LastLine[stream] = QString::fromLocal8Bit(line).trimmed();
        start = end + 1;
    }
    std::fflush(to);
    pending.remove(0, std::min(start, pending.size()));
}

// The child of a port, ready to start.
void PrepareChild(TPortRun &run, const QString &program, const QStringList &arguments)
{
    run.Process = std::make_unique<QProcess>();
    run.Process->setProgram(program);
    run.Process->setArguments(arguments);
    run.Process->setChildProcessModifier([] {
        // A process group of its own, so that Ctrl-C on the terminal reaches the child once,
        // passed on by this process; and a Cancel when this process dies first.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGINT);
    });
}

// The child's own word on its run: why it did not run, else its last result line (standard
// output), else its last message (standard error: an error text, or an OK that goes there).
QString SummaryMessage(const TPortRun &run)
{
    QString message = !run.Failure.isEmpty()            ? run.Failure
                      : !run.LastLine[StdOut].isEmpty() ? run.LastLine[StdOut]
                                                        : run.LastLine[StdErr];
    if (message.startsWith(OwnPrefix))
        message.remove(0, OwnPrefix.size());
    if (message.isEmpty())
        message =
            run.Exit == CliExitDone ? QStringLiteral("done") : QStringLiteral("exit status %1").arg(run.Exit);
    return message;
}

void PrintSummary(const std::vector<TPortRun> &runs, std::FILE *out)
{
    qsizetype width = 0;
    for (const TPortRun &run : runs)
        width = std::max(width, run.Port.size());
    for (const TPortRun &run : runs) {
        const QString result = run.Exit == CliExitDone ? QStringLiteral("ok   ") : QStringLiteral("error");
        const QString line = run.Port.leftJustified(width) + QStringLiteral("  ") + result +
                             QStringLiteral("  ") + SummaryMessage(run) + u'\n';
        std::fputs(line.toLocal8Bit().constData(), out);
    }
    std::fflush(out);
}

// Wires a child's output and end to the shared loop; done runs once the child has ended.
void Watch(TPortRun &run, std::FILE *out, std::FILE *err, const std::function<void()> &done)
{
    QProcess *process = run.Process.get();
    QObject::connect(process, &QProcess::readyReadStandardOutput, [&run, process, out] {
        ForwardLines(run, StdOut, process->readAllStandardOutput(), out, false);
    });
    QObject::connect(process, &QProcess::readyReadStandardError, [&run, process, err] {
        ForwardLines(run, StdErr, process->readAllStandardError(), err, false);
    });
    QObject::connect(process, &QProcess::finished,
                     [&run, process, out, err, done](int code, QProcess::ExitStatus status) {
                         ForwardLines(run, StdOut, process->readAllStandardOutput(), out, true);
                         ForwardLines(run, StdErr, process->readAllStandardError(), err, true);
                         run.Exit = status == QProcess::NormalExit ? code : CliExitError;
                         if (status != QProcess::NormalExit)
                             run.Failure = QStringLiteral("ended abnormally");
                         run.Running = false;
                         done();
                     });
    QObject::connect(process, &QProcess::errorOccurred, [&run, process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || !run.Running)
            return;
        run.Failure = QStringLiteral("cannot start: ") + process->errorString();
        run.Exit = CliExitError;
        run.Running = false;
        done();
    });
}

} // namespace

QStringList CliArgumentsForPort(const TCliOptions &options, const QString &port)
{
    QStringList arguments{QStringLiteral("--dir"), options.Dir};
    if (options.Baud != 0)
        arguments << QStringLiteral("--baud") << QString::number(options.Baud);
    if (options.RetryInterval >= 0)
        arguments << QStringLiteral("--retry-interval") << QString::number(options.RetryInterval);
    arguments << QStringLiteral("--port") << port << options.Command;
    const TCliCommand *command = FindCliCommand(options.Command);
    for (auto it = options.CommandOptions.cbegin(); it != options.CommandOptions.cend(); ++it) {
        if (command != nullptr && command->Flags.contains(it.key()))
            arguments << it.key();
        else
            arguments << it.key() + u'=' + it.value();
    }
    return arguments + options.Args;
}

TCliExit RunOnManyPorts(const TCliOptions &options, const QString &program, std::FILE *out, std::FILE *err)
{
    CheckDistinct(options.Ports);
    std::vector<TPortRun> runs(static_cast<size_t>(options.Ports.size()));
    QEventLoop loop;
    size_t running = runs.size();
    const auto childEnded = [&] {
        if (--running == 0)
            loop.quit();
    };
    const TSignalCancel cancel([&] {
        for (TPortRun &run : runs)
            if (run.Running && run.Process->processId() > 0)
                ::kill(static_cast<pid_t>(run.Process->processId()), SIGINT);
    });
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i].Port = options.Ports[static_cast<qsizetype>(i)];
        PrepareChild(runs[i], program, CliArgumentsForPort(options, runs[i].Port));
        Watch(runs[i], out, err, childEnded);
        runs[i].Running = true;
        runs[i].Process->start();
    }
    if (running > 0)
        loop.exec();
    PrintSummary(runs, out);
    int exit = CliExitDone;
    for (const TPortRun &run : runs)
        exit = std::max(exit, run.Exit);
    return static_cast<TCliExit>(exit);
}
