/*
 * Starts the built kv8cli with a trimmed environment, then waits up to 90 seconds and turns its
 * exit status and output into a TCliRun. RunCliProcess chains the two steps for one process.
 */
#include "CliProcess.h"

#include <gtest/gtest.h>

namespace {
constexpr int FinishTimeoutMs = 90000;
}

bool StartCliProcess(QProcess &process, const QStringList &arguments)
{
    process.setProgram(QStringLiteral(KV8_BINARY_DIR "/kv8cli"));
    process.setArguments(arguments);
    // No runtime folder, which makes Qt's GUI start-up talk: standard error must stay ours.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start();
    const bool started = process.waitForStarted();
    EXPECT_TRUE(started) << process.errorString().toStdString();
    return started;
}

TCliRun FinishCliProcess(QProcess &process)
{
    TCliRun run;
    // On a timeout the process is killed and reaped, and the default TCliRun is returned: exit
    // code -1 and no output.
    if (!process.waitForFinished(FinishTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash is reported as -1, the same as a timeout.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.OutLines = run.Out.split(u'\n', Qt::SkipEmptyParts);
    run.ErrLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

TCliRun RunCliProcess(const QStringList &arguments)
{
    QProcess process;
    if (!StartCliProcess(process, arguments))
        return {};
    return FinishCliProcess(process);
}
