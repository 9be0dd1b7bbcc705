#pragma once
// The command line of kv8cli:
//   kv8cli [--dir DIR] [--port PORT] [--baud 2400|9600] [--retry-interval MS] COMMAND FILE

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
    std::uint32_t Baud = 0;          ///< 2400 or 9600; 0: SLX.CFG's
    std::int32_t RetryInterval = -1; ///< milliseconds per reply; -1: the link's default
    QString Command;                 ///< "download-plu" or "upload-plu"
    QString File;
};

/// Parses the arguments that follow the program name; "--opt value" and "--opt=value" both
/// work. defaultDir is used without --dir. Throws ECliUsage for anything it cannot run.
TCliOptions ParseCliOptions(const QStringList &arguments, const QString &defaultDir);

/// The text "--help" prints.
QString CliUsageText();
