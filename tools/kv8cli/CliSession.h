#pragma once
// What every kv8cli command that talks to the scale shares: the folder check, the link set up
// from SLX.CFG and the options, a port opened for the command and closed after it (writing
// DEBUG.LOG), Ctrl-C as Cancel, and the errors that end a command with exit 2.

#include "link/Arvelencode.h"
#include "link/SLXBusComm.h"
#include "tools/kv8cli/CliCommandRegistry.h"
#include "tools/kv8cli/CliOptions.h"
#include "tools/kv8cli/TerminalProgress.h"

#include <QString>
#include <cstdio>
#include <functional>
#include <stdexcept>

/// A file, settings or port error, with the name of what it concerns (exit 2).
class ECliError : public std::runtime_error {
public:
    explicit ECliError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

/// Prints one line in the locale's encoding and flushes.
void CliPrint(std::FILE *stream, const QString &text);

/// Runs a file operation, naming the file in its error (EInOutError and ECsvPriceListError
/// become ECliError).
void CliOnFile(const QString &path, const std::function<void()> &operation);

/// The link, codec and terminal progress of one command, with the price options of the folder
/// loaded and COMn resolved through its SLX.CFG.
class TCliSession {
public:
    /// Throws ECliError when options.Dir is not a folder.
    TCliSession(const TCliOptions &options, std::FILE *err);

    /// Opens the port, runs exchange with Ctrl-C as its Cancel, and closes the port, also when
    /// the exchange throws. A DEBUG.LOG that cannot be written then is a warning line on err,
    /// printed before the exchange's own error line. Returns what exchange returned.
    bool RunOnPort(const std::function<bool()> &exchange);

    /// The exit of an exchange that returned done: 0, or 1 after printing "Cancelled" when the
    /// operator cancelled.
    TCliExit ExchangeExit(bool done);

    TSLXBusComm Link;
    TArvelencode Codec;
    TTerminalProgress Progress;

private:
    void ClosePort();
    void ClosePortWarning();
    std::FILE *err;
};
