#pragma once
// The command line of kv8cli:
//   kv8cli [--dir DIR] [--port PORT] [--baud 2400|9600] [--retry-interval MS] COMMAND [ARGS]
// Options a single command accepts (say "--no-print") are declared by that command.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

/// A command line that cannot be run; the message says why.
class ECliUsage : public std::runtime_error {
public:
    explicit ECliUsage(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct TCliOptions {
    bool ShowHelp = false;
    QString Dir;                     ///< folder of SLX.CFG, config.ini and DEBUG.LOG, ending with "/"
    QString Port;                    ///< "COM1".."COM9" or a device path; empty: SLX.CFG's
    QStringList Ports;               ///< every --port given, in order (Port is the first)
    std::uint32_t Baud = 0;          ///< 2400 or 9600; 0: SLX.CFG's
    std::int32_t RetryInterval = -1; ///< milliseconds per reply; -1: the link's default
    QString Command;                 ///< the command's name, as registered
    QString File;                    ///< the first argument after the command, if any
    QStringList Args;                ///< every argument after the command
    /// Options of the command itself, by name with its dashes ("--font"); a flag maps to "".
    /// Repeated options keep their last value.
    QHash<QString, QString> CommandOptions;

    bool Has(const QString &option) const { return CommandOptions.contains(option); }
    QString Value(const QString &option) const { return CommandOptions.value(option); }
};

/// Checks a port name given on the command line: "COM1".."COM9" (any case) or a device path.
QString CheckedCliPort(const QString &port);

/// Parses the arguments that follow the program name; "--opt value" and "--opt=value" both
/// work. defaultDir is used without --dir. Throws ECliUsage for anything it cannot run.
TCliOptions ParseCliOptions(const QStringList &arguments, const QString &defaultDir);

/// The text "--help" prints.
QString CliUsageText();
