#pragma once
// Runs the built kv8cli as a script would, collecting its exit status and output.

#include <QProcess>
#include <QString>
#include <QStringList>

struct TCliProcessRun {
    int ExitCode = -1; ///< -1: did not end normally within the time limit
    QStringList OutLines;
    QStringList ErrLines;
};

/// Starts kv8cli with arguments; false (with a test failure) when it cannot start.
bool StartCliProcess(QProcess &process, const QStringList &arguments);
/// Waits (generously) for the end of a started kv8cli and collects what it printed, without Qt's
/// note on a missing XDG_RUNTIME_DIR.
TCliProcessRun FinishCliProcess(QProcess &process);
/// StartCliProcess, then FinishCliProcess.
TCliProcessRun RunCliProcess(const QStringList &arguments);
