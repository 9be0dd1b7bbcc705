#include "CliProcess.h"

#include <gtest/gtest.h>

namespace {
constexpr int FinishTimeoutMs = 90000;
}

bool StartCliProcess(QProcess &process, const QStringList &arguments)
{
    process.setProgram(QStringLiteral(KV8_BINARY_DIR "/kv8cli"));
    process.setArguments(arguments);
    process.start();
    const bool started = process.waitForStarted();
    EXPECT_TRUE(started) << process.errorString().toStdString();
    return started;
}

TCliProcessRun FinishCliProcess(QProcess &process)
{
    TCliProcessRun run;
    if (!process.waitForFinished(FinishTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.OutLines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList errLines =
        QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    // Qt's own note on a missing XDG_RUNTIME_DIR (as under a bare test runner) is no output of ours.
    for (const QString &line : errLines)
        if (!line.startsWith(QStringLiteral("QStandardPaths: ")))
            run.ErrLines << line;
    return run;
}

TCliProcessRun RunCliProcess(const QStringList &arguments)
{
    QProcess process;
    if (!StartCliProcess(process, arguments))
        return {};
    return FinishCliProcess(process);
}
