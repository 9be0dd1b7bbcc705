#pragma once
// Runs the built kv8cli as a script would and gathers what it printed.

#include <QString>
#include <QStringList>

struct TCliResult {
    int ExitCode = -1; ///< -1 when it crashed or did not finish within a minute
    QByteArray Out;
    QStringList ErrLines;
};

/// Runs build/kv8cli with arguments and waits for it.
TCliResult RunKv8Cli(const QStringList &arguments);
