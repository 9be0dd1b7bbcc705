/*
 * Runs a parsed command line. It looks up the command by name; if the command allows several ports
 * and more than one was given, it hands the run to RunOnManyPorts, otherwise it calls the
 * command's Run. The four exception kinds that commands throw each become one "kv8cli: " line on
 * err and exit status 2.
 */
#include "tools/kv8cli/CliCommands.h"

#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "tools/kv8cli/CliManyPorts.h"
#include "tools/kv8cli/CliSession.h"

#include <QCoreApplication>

TCliExit RunCliCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    const TCliCommand *command = FindCliCommand(options.Command);
    if (!command) {
        CliPrint(err, QStringLiteral("kv8cli: unknown command %1").arg(options.Command));
        // An unknown name gives exit 2 directly, without throwing.
        return CliExitError;
    }
    try {
        // With a single port, even a many-port command runs in this process, so its output carries
        // no port prefix and no summary.
        if (command->ManyPorts && options.Ports.size() > 1)
            return RunOnManyPorts(options, QCoreApplication::applicationFilePath(), out, err);
        return command->Run(options, out, err);
    } catch (const ECliError &e) {
        CliPrint(err, QStringLiteral("kv8cli: ") + QString::fromStdString(e.what()));
    } catch (const ECliUsage &e) {
        CliPrint(err, QStringLiteral("kv8cli: ") + QString::fromStdString(e.what()));
    } catch (const EIniFileException &e) {
        CliPrint(err, QStringLiteral("kv8cli: ") + e.Text());
    } catch (const EInOutError &e) {
        CliPrint(err, QStringLiteral("kv8cli: ") + e.Text());
    }
    return CliExitError;
}
