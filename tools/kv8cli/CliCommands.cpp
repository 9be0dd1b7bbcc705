#include "tools/kv8cli/CliCommands.h"

#include "link/Arvelencode.h"
#include "link/CommDevices.h"
#include "link/CommsError.h"
#include "link/MessageTable.h"
#include "link/SLXBusComm.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "plu/DownloadPLU.h"
#include "plu/PLUFile.h"
#include "plu/PLUTable.h"
#include "plu/PriceOptions.h"
#include "plu/UploadPLU.h"
#include "tools/kv8cli/SignalCancel.h"
#include "tools/kv8cli/TerminalProgress.h"

#include <QFileInfo>
#include <functional>
#include <stdexcept>

namespace {

/// A file, settings or port error, with the name of what it concerns.
class ECliError : public std::runtime_error {
public:
    explicit ECliError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

void Print(std::FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

/// Runs a file operation, naming the file in its error.
void OnFile(const QString &path, const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const EInOutError &e) {
        throw ECliError(path + QStringLiteral(": ") + e.Text());
    }
}

void ConfigureLink(TSLXBusComm &link, const TCliOptions &options)
{
    TIniFile cfg(options.Dir + QStringLiteral("SLX.CFG"));
    const QString section = QStringLiteral("COMM");
    link.SetCommName(options.Port.isEmpty()
                         ? QStringLiteral("COM%1").arg(cfg.ReadInteger(section, QStringLiteral("Port"), 2))
                         : options.Port);
    link.SetBaudRate(options.Baud != 0 ? options.Baud
                                       : static_cast<std::uint32_t>(
                                             cfg.ReadInteger(section, QStringLiteral("BaudRate"), 9600)));
    if (options.RetryInterval >= 0)
        link.RetryInterval = options.RetryInterval;
    link.DebugLogEnabled = true;
    link.LogDir = options.Dir;
}

void ClosePort(TSLXBusComm &link)
{
    OnFile(link.LogDir + QStringLiteral("DEBUG.LOG"), [&] { link.SetPortOpen(false); });
}

/// Opens the port, runs exchange with Ctrl-C as its Cancel, and closes the port, also when the
/// exchange throws.
bool RunOnPort(TSLXBusComm &link, TTerminalProgress &progress, std::FILE *err,
               const std::function<bool()> &exchange)
{
    try {
        link.SetPortOpen(true);
    } catch (const ECommsError &e) {
        throw ECliError(link.CommName() + QStringLiteral(": ") + e.Text());
    }
    bool done = false;
    try {
        const TSignalCancel cancel([&] {
            link.Cancel();
            progress.PressCancel();
        });
        done = exchange();
    } catch (...) {
        try {
            ClosePort(link);
        } catch (const ECliError &e) {
            Print(err, QStringLiteral("kv8cli: ") + QString::fromStdString(e.what()));
        }
        throw;
    }
    ClosePort(link);
    return done;
}

TCliExit Run(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    if (!QFileInfo(options.Dir).isDir())
        throw ECliError(options.Dir + QStringLiteral(": no such folder"));
    Prices().Init(options.Dir);
    CommDevices::SetConfigDir(options.Dir);
    TPLUTable table;
    TSLXBusComm link;
    ConfigureLink(link, options);
    TArvelencode codec;
    TTerminalProgress progress(err);
    const bool download = options.Command == QStringLiteral("download-plu");

    if (download)
        OnFile(options.File, [&] { ReadPLUFile(options.File, table); });
    const bool done = RunOnPort(link, progress, err, [&] {
        if (download)
            return DownloadPLU(link, progress, codec, table);
        if (!UploadPLU(link, progress, codec, table))
            return false;
        // Saved before the port closes, so a DEBUG.LOG that cannot be written does not cost the
        // table just read.
        table.CurrentFileName = QFileInfo(options.File).absoluteFilePath();
        OnFile(options.File, [&] { WritePLUFile(table.CurrentFileName, table); });
        return true;
    });
    if (!done) {
        if (progress.Cancelled())
            Print(err, QStringLiteral("Cancelled"));
        return CliExitExchangeFailed;
    }
    Print(out, MsgText(download ? Msg::DownloadPLUOK : Msg::UploadPLUOK));
    return CliExitDone;
}

} // namespace

TCliExit RunCliCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    try {
        return Run(options, out, err);
    } catch (const ECliError &e) {
        Print(err, QStringLiteral("kv8cli: ") + QString::fromStdString(e.what()));
    } catch (const EIniFileException &e) {
        Print(err, QStringLiteral("kv8cli: ") + e.Text());
    } catch (const EInOutError &e) {
        Print(err, QStringLiteral("kv8cli: ") + e.Text());
    }
    return CliExitError;
}
