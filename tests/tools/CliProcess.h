#pragma once
// Runs the built kv8cli as a script would, collecting its exit status and output.

#include <QProcess>
#include <QString>
#include <QStringList>

struct TCliRun {
    int ExitCode = -1; ///< -1: crashed, or did not end within the time limit
    QString Out;
    QStringList OutLines; ///< Out's lines that are not empty
    QStringList ErrLines; ///< standard error's lines that are not empty
};

/// Starts kv8cli with arguments (and without XDG_RUNTIME_DIR, as under cron or su); false (with a
/// test failure) when it cannot start.
bool StartCliProcess(QProcess &process, const QStringList &arguments);
/// Waits (generously) for the end of a started kv8cli and collects what it printed.
TCliRun FinishCliProcess(QProcess &process);
/// StartCliProcess, then FinishCliProcess.
TCliRun RunCliProcess(const QStringList &arguments);
