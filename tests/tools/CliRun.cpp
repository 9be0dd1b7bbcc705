/*
 * Runs kv8cli once without XDG_RUNTIME_DIR and waits up to a minute. It returns the exit code, the
 * raw standard output and the non-empty standard error lines.
 */
#include "CliRun.h"

#include <QProcess>

TCliResult RunKv8Cli(const QStringList &arguments)
{
    constexpr int FinishTimeoutMs = 60000;
    QProcess process;
    process.setProgram(QStringLiteral(KV8_BINARY_DIR "/kv8cli"));
    process.setArguments(arguments);
    // As under cron or su: no runtime folder, which makes Qt's GUI start-up talk.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start();
    TCliResult result;
    // A failure to start and a failure to finish in time both leave ExitCode at -1 and the output
    // empty.
    if (!process.waitForStarted() || !process.waitForFinished(FinishTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    // Standard error is decoded in the local 8-bit encoding, while Out stays raw bytes.
    result.ErrLines = QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return result;
}
