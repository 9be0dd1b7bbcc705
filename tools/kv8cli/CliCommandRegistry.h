#pragma once
// The commands kv8cli knows. Each command lives in a file of its own and registers itself with a
// static TCliCommandRegistration, so adding a command touches no shared list.

#include "tools/kv8cli/CliOptions.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

enum TCliExit : int {
    CliExitDone = 0,
    CliExitExchangeFailed = 1, ///< the scale did not answer or the operator cancelled
    CliExitError = 2,          ///< usage, file, settings or port errors
};

struct TCliCommand {
    QString Name;             ///< "download-plu"
    QString Arguments;        ///< as shown in the usage: "FILE.SLX"
    int MinArgs = 0;          ///< arguments after the command
    int MaxArgs = 0;
    QStringList Flags;        ///< options without a value this command accepts ("--force")
    QStringList ValueOptions; ///< options with a value this command accepts ("--font")
    QString Help;             ///< lines of the usage text, without the command column
    int Order = 0;            ///< place in the usage text
    bool ManyPorts = false;   ///< accepts --port more than once
    bool Paints = false;      ///< draws pages (needs a GUI application, offscreen)
    /// Runs the command; throws ECliError, EInOutError or EIniFileException for file, settings
    /// and port errors (RunCliCommand reports them with exit 2).
    TCliExit (*Run)(const TCliOptions &options, std::FILE *out, std::FILE *err) = nullptr;
};

/// Registers a command at start-up: `const TCliCommandRegistration reg{{...}};` at file scope.
struct TCliCommandRegistration {
    explicit TCliCommandRegistration(TCliCommand command);
};

/// Every registered command, in usage order.
std::vector<const TCliCommand *> CliCommands();

/// The command of that name, or nullptr.
const TCliCommand *FindCliCommand(const QString &name);
