#include "tools/kv8cli/CliOptions.h"

#include <QRegularExpression>

namespace {

const QStringList Commands{QStringLiteral("download-plu"), QStringLiteral("upload-plu")};
constexpr std::int32_t LongestRetryInterval = 3'600'000;

QString WithTrailingSlash(const QString &dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

QString CheckedPort(const QString &port)
{
    if (port.startsWith(u'/'))
        return port;
    static const QRegularExpression comName(QStringLiteral("^COM[1-9]$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!comName.match(port).hasMatch())
        throw ECliUsage(QStringLiteral("--port: %1 is neither COM1..COM9 nor a device path").arg(port));
    return port.toUpper();
}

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
    if (!ok || ms < 0 || ms > LongestRetryInterval)
        throw ECliUsage(QStringLiteral("--retry-interval: %1 is not a number of milliseconds").arg(text));
    return ms;
}

// Applies one option; value is its argument.
void SetOption(TCliOptions &options, const QString &name, const QString &value)
{
    if (name == QStringLiteral("--dir")) {
        if (value.isEmpty())
            throw ECliUsage(QStringLiteral("--dir: empty folder name"));
        options.Dir = WithTrailingSlash(value);
    } else if (name == QStringLiteral("--port")) {
        options.Port = CheckedPort(value);
    } else if (name == QStringLiteral("--baud")) {
        options.Baud = CheckedBaud(value);
    } else if (name == QStringLiteral("--retry-interval")) {
        options.RetryInterval = CheckedRetryInterval(value);
    } else {
        throw ECliUsage(QStringLiteral("unknown option %1").arg(name));
    }
}

} // namespace

TCliOptions ParseCliOptions(const QStringList &arguments, const QString &defaultDir)
{
    TCliOptions options;
    options.Dir = WithTrailingSlash(defaultDir);
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            options.ShowHelp = true;
            return options;
        }
        if (!argument.startsWith(QStringLiteral("--")) || argument == QStringLiteral("--")) {
            positional << argument;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        if (equals >= 0) {
            SetOption(options, argument.left(equals), argument.mid(equals + 1));
        } else {
            if (i + 1 >= arguments.size())
                throw ECliUsage(QStringLiteral("%1 needs a value").arg(argument));
            SetOption(options, argument, arguments[++i]);
        }
    }
    if (positional.isEmpty())
        throw ECliUsage(QStringLiteral("no command given"));
    if (!Commands.contains(positional.first()))
        throw ECliUsage(QStringLiteral("unknown command %1").arg(positional.first()));
    if (positional.size() != 2)
        throw ECliUsage(QStringLiteral("%1 takes one file name").arg(positional.first()));
    options.Command = positional[0];
    options.File = positional[1];
    return options;
}

QString CliUsageText()
{
    return QStringLiteral(
        "Usage: kv8cli [OPTIONS] COMMAND FILE\n"
        "\n"
        "Commands:\n"
        "  download-plu FILE.SLX  send the prices and units of a PLU file to the scale\n"
        "  upload-plu FILE.SLX    read the scale's PLUs (adopting its price decimal mode into\n"
        "                         config.ini) and save them to FILE.SLX\n"
        "\n"
        "Options:\n"
        "  --dir DIR              folder of SLX.CFG, config.ini and DEBUG.LOG\n"
        "                         (default: $KV8_DIR, else the program's folder)\n"
        "  --port PORT            COM1..COM9 or a device path starting with / (default: SLX.CFG)\n"
        "  --baud 2400|9600       line speed (default: SLX.CFG)\n"
        "  --retry-interval MS    time allowed for each reply (default 1500; 0 waits for ever)\n"
        "  --help                 print this text\n"
        "\n"
        "Progress goes to standard error; Ctrl-C cancels the exchange.\n"
        "Exit status: 0 done; 1 the exchange failed or was cancelled (its message is the last\n"
        "line on standard error); 2 a usage, file, settings or port error.\n");
}
