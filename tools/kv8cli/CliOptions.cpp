/*
 * Turns the arguments after the program name into TCliOptions in one pass. Global options are
 * checked and applied as soon as they are seen. A command's own options are collected raw and
 * checked only once the first positional argument has named the command. Port count and argument
 * count are then checked against that command's registration. The usage text is built from the
 * same registry, so the registry must be filled before either function runs.
 */
#include "tools/kv8cli/CliOptions.h"

#include "tools/kv8cli/CliCommandRegistry.h"

#include <QRegularExpression>

namespace {

// One hour in milliseconds; the largest value --retry-interval accepts.
constexpr std::int32_t LongestRetryInterval = 3'600'000;

// Dir is joined to file names by plain concatenation, so it must end with "/"; a value that
// already ends with one is left as it is.
QString WithTrailingSlash(const QString &dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace

// A value starting with "/" is taken unchanged as a device path. Otherwise only COM1..COM9 pass,
// in any case, and come back upper-case: "com3" gives "COM3", while "COM10" and "COM0" throw
// ECliUsage.
QString CheckedCliPort(const QString &port)
{
    if (port.startsWith(u'/'))
        return port;
    static const QRegularExpression comName(QStringLiteral("^COM[1-9]$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!comName.match(port).hasMatch())
        throw ECliUsage(QStringLiteral("--port: %1 is neither COM1..COM9 nor a device path").arg(port));
    return port.toUpper();
}

namespace {

// Compares the exact text, so "09600" or " 9600" is refused even though it would convert to a
// valid number.
std::uint32_t CheckedBaud(const QString &text)
{
    if (text != QStringLiteral("2400") && text != QStringLiteral("9600"))
        throw ECliUsage(QStringLiteral("--baud: %1 is not 2400 or 9600").arg(text));
    return text.toUInt();
}

std::int32_t CheckedRetryInterval(const QString &text)
{
    bool ok = false;
    const int ms = text.toInt(&ok);
    // Accepts 0 through one hour; the usage text says 0 waits for ever. Text that is not an
    // integer fails the toInt check.
    if (!ok || ms < 0 || ms > LongestRetryInterval)
        throw ECliUsage(QStringLiteral("--retry-interval: %1 is not a number of milliseconds").arg(text));
    return ms;
}

// These options always take a value, whichever command follows, so the parser can consume their
// value before the command is known.
const QStringList GlobalOptions{QStringLiteral("--dir"), QStringLiteral("--port"), QStringLiteral("--ports"),
                                 QStringLiteral("--baud"), QStringLiteral("--retry-interval")};

void AddPort(TCliOptions &options, const QString &port)
{
    const QString checked = CheckedCliPort(port);
    // The first port also becomes Port. A port given twice is not caught here; RunOnManyPorts
    // checks for that when several ports run.
    if (options.Ports.isEmpty())
        options.Port = checked;
    options.Ports << checked;
}

// Applies one global option; value is its argument.
void SetOption(TCliOptions &options, const QString &name, const QString &value)
{
    if (name == QStringLiteral("--dir")) {
        if (value.isEmpty())
            throw ECliUsage(QStringLiteral("--dir: empty folder name"));
        options.Dir = WithTrailingSlash(value);
    } else if (name == QStringLiteral("--port")) {
        AddPort(options, value);
    } else if (name == QStringLiteral("--ports")) {
        // Empty pieces are skipped and each piece is trimmed, so "COM1, ,COM2" adds COM1 and COM2.
        // These ports add to any --port given, in command-line order.
        for (const QString &port : value.split(u',', Qt::SkipEmptyParts))
            AddPort(options, port.trimmed());
    } else if (name == QStringLiteral("--baud")) {
        options.Baud = CheckedBaud(value);
    } else if (name == QStringLiteral("--retry-interval")) {
        options.RetryInterval = CheckedRetryInterval(value);
    }
}

/// True when some command takes a value after this option; used before the command is known.
bool AnyCommandTakesValue(const QString &name)
{
    // Matters when a command's value option comes before the command, as in "--font X COMMAND": X
    // is taken as that option's value rather than as the command name.
    for (const TCliCommand *command : CliCommands())
        if (command->ValueOptions.contains(name))
            return true;
    return false;
}

// HasValue separates "--x=" (given, but empty) from a bare "--x", so that a flag written as "--x="
// is still refused.
struct TRawOption {
    QString Name;
    QString Value;
    bool HasValue = false;
};

// Every collected option must be one of the command's flags, given without a value, or one of its
// value options, given with one; anything else is unknown. Inserting into the hash makes a
// repeated option keep its last value.
void CheckCommandOptions(TCliOptions &options, const TCliCommand &command,
                         const QList<TRawOption> &raw)
{
    for (const TRawOption &option : raw) {
        if (command.Flags.contains(option.Name)) {
            if (option.HasValue)
                throw ECliUsage(QStringLiteral("%1 takes no value").arg(option.Name));
            options.CommandOptions.insert(option.Name, QString());
        } else if (command.ValueOptions.contains(option.Name)) {
            if (!option.HasValue)
                throw ECliUsage(QStringLiteral("%1 needs a value").arg(option.Name));
            options.CommandOptions.insert(option.Name, option.Value);
        } else {
            throw ECliUsage(QStringLiteral("unknown option %1").arg(option.Name));
        }
    }
}

} // namespace

TCliOptions ParseCliOptions(const QStringList &arguments, const QString &defaultDir)
{
    TCliOptions options;
    options.Dir = WithTrailingSlash(defaultDir);
    QStringList positional;
    QList<TRawOption> commandOptions;
    const TCliCommand *command = nullptr;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Help returns at once: options after it are never checked, while errors in options before
        // it have already thrown.
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            options.ShowHelp = true;
            return options;
        }
        // A plain "--" counts as a positional argument, not as an end-of-options marker. Only the
        // first positional argument is looked up as the command.
        if (!argument.startsWith(QStringLiteral("--")) || argument == QStringLiteral("--")) {
            if (positional.isEmpty())
                command = FindCliCommand(argument);
            positional << argument;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        // The split is at the first "=", so "--font=a=b" gives the name "--font" and the value
        // "a=b".
        TRawOption option{equals >= 0 ? argument.left(equals) : argument,
                          equals >= 0 ? argument.mid(equals + 1) : QString(), equals >= 0};
        const bool global = GlobalOptions.contains(option.Name);
        const bool takesValue = global || (command ? command->ValueOptions.contains(option.Name)
                                                   : AnyCommandTakesValue(option.Name));
        // The next argument is taken even when it starts with "--": "--dir --port" sets Dir to
        // "--port".
        if (!option.HasValue && takesValue) {
            if (i + 1 >= arguments.size())
                throw ECliUsage(QStringLiteral("%1 needs a value").arg(argument));
            option.Value = arguments[++i];
            option.HasValue = true;
        }
        if (global)
            SetOption(options, option.Name, option.Value);
        else
            commandOptions << option;
    }
    if (positional.isEmpty())
        throw ECliUsage(QStringLiteral("no command given"));
    // Reported only after every argument has been scanned, so an option error earlier on the line
    // throws first.
    if (!command)
        throw ECliUsage(QStringLiteral("unknown command %1").arg(positional.first()));
    CheckCommandOptions(options, *command, commandOptions);
    if (options.Ports.size() > 1 && !command->ManyPorts)
        throw ECliUsage(QStringLiteral("%1 takes one port").arg(command->Name));
    // The count excludes the command name: "backup a b" gives 2, which is above MaxArgs 1, so the
    // message is "backup takes one file name".
    const auto count = positional.size() - 1;
    if (count < command->MinArgs || count > command->MaxArgs) {
        if (command->MinArgs == 1 && command->MaxArgs == 1)
            throw ECliUsage(QStringLiteral("%1 takes one file name").arg(command->Name));
        throw ECliUsage(QStringLiteral("usage: kv8cli %1 %2").arg(command->Name, command->Arguments));
    }
    options.Command = command->Name;
    options.Args = positional.mid(1);
    // value(0) gives an empty string for a command that takes no arguments.
    options.File = options.Args.value(0);
    return options;
}

QString CliUsageText()
{
    QString text = QStringLiteral("Usage: kv8cli [OPTIONS] COMMAND [ARGUMENTS]\n\nCommands:\n");
    for (const TCliCommand *command : CliCommands()) {
        const QString head = QStringLiteral("  %1 %2").arg(command->Name, command->Arguments);
        const QStringList lines = command->Help.split(u'\n');
        // Each name and argument head is padded to 25 characters, then two spaces, so the help
        // starts in column 27; continuation lines are indented 27 spaces to line up with it.
        text += head.leftJustified(25) + QStringLiteral("  ") + lines.first() + u'\n';
        for (qsizetype i = 1; i < lines.size(); ++i)
            text += QString(27, u' ') + lines[i] + u'\n';
    }
    return text + QStringLiteral(
        "\n"
        "Options:\n"
        "  --dir DIR              folder of SLX.CFG, config.ini and DEBUG.LOG\n"
        "                         (default: $KV8_DIR, else the program's folder)\n"
        "  --port PORT            COM1..COM9 or a device path starting with / (default: SLX.CFG)\n"
        "  --ports P1,P2,...      several scales at once (so does --port given more than once),\n"
        "                         for the commands that say so; a summary line per port ends\n"
        "                         the output\n"
        "  --baud 2400|9600       line speed (default: SLX.CFG)\n"
        "  --retry-interval MS    time allowed for each reply (default 1500; 0 waits for ever)\n"
        "  --help                 print this text\n"
        "\n"
        "Progress goes to standard error; Ctrl-C cancels the exchange.\n"
        "Exit status: 0 done; 1 the exchange failed or was cancelled (its message is the last\n"
        "line on standard error); 2 a usage, file, settings or port error.\n");
}
