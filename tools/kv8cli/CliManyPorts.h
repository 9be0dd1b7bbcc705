#pragma once
// One command on several scales at once: each port in a child process running this same
// kv8cli with that one --port, so that a scale that hangs or fails never holds up the others.

#include "tools/kv8cli/CliCommandRegistry.h"
#include "tools/kv8cli/CliOptions.h"

#include <QString>
#include <QStringList>
#include <cstdio>

/// The arguments that run the command of options on one port: --dir, --baud and
/// --retry-interval as given, that --port, the command, its own options and its arguments.
QStringList CliArgumentsForPort(const TCliOptions &options, const QString &port);

/// Runs the command of options once per port of options.Ports, all at once, each in a child
/// process of program. Every line a child prints goes to out or err as it printed it, after
/// "PORT: "; then out gets the summary, one line per port in the order given: the port, "ok" or
/// "error", and the child's last line on standard output (its result), or when it printed none
/// there its last line on standard error (its error or OK). Ctrl-C is passed on to every
/// child as its Cancel. A port given twice is a usage error (ECliUsage). Returns 0 when every
/// child exited 0, else the highest exit status among them (2 for a child that could not start
/// or did not end normally).
TCliExit RunOnManyPorts(const TCliOptions &options, const QString &program, std::FILE *out, std::FILE *err);
