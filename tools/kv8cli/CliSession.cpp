/*
 * Builds the shared setup of the scale commands: the session constructor checks the folder, loads
 * its price options, points device lookup at it and configures the link from SLX.CFG and the
 * options. RunOnPort then brackets one exchange with opening and closing the port, holding
 * progress errors so that a close warning prints before them, and ExchangeExit maps the outcome to
 * an exit code.
 */
#include "tools/kv8cli/CliSession.h"

#include "link/CommDevices.h"
#include "link/CommsError.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "plu/CsvPriceList.h"
#include "plu/PriceOptions.h"
#include "tools/kv8cli/SignalCancel.h"

#include <QFileInfo>

void CliPrint(std::FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// Only the two file error types are rewritten with the path; any other exception passes through
// unchanged.
void CliOnFile(const QString &path, const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const EInOutError &e) {
        throw ECliError(path + QStringLiteral(": ") + e.Text());
    } catch (const ECsvPriceListError &e) {
        throw ECliError(path + QStringLiteral(": ") + e.Text());
    }
}

namespace {

void ConfigureLink(TSLXBusComm &link, const TCliOptions &options)
{
    TIniFile cfg(options.Dir + QStringLiteral("SLX.CFG"));
    const QString section = QStringLiteral("COMM");
    // An explicit --port wins; otherwise the name is COMn from [COMM] Port, defaulting to COM2.
    link.SetCommName(options.Port.isEmpty()
                         ? QStringLiteral("COM%1").arg(cfg.ReadInteger(section, QStringLiteral("Port"), 2))
                         : options.Port);
    // A Baud of 0 means none was given, falling back to [COMM] BaudRate or 9600.
    link.SetBaudRate(options.Baud != 0 ? options.Baud
                                       : static_cast<std::uint32_t>(
                                             cfg.ReadInteger(section, QStringLiteral("BaudRate"), 9600)));
    // A negative RetryInterval leaves the link's own value in place.
    if (options.RetryInterval >= 0)
        link.RetryInterval = options.RetryInterval;
    // Logging is always on and writes DEBUG.LOG in the folder, which is why ClosePort names that
    // file in its error.
    link.DebugLogEnabled = true;
    link.LogDir = options.Dir;
}

const QString &CheckedDir(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        throw ECliError(dir + QStringLiteral(": no such folder"));
    return dir;
}

} // namespace

TCliSession::TCliSession(const TCliOptions &options, std::FILE *err) : Progress(err), err(err)
{
    Prices().Init(CheckedDir(options.Dir));
    CommDevices::SetConfigDir(options.Dir);
    ConfigureLink(Link, options);
}

void TCliSession::ClosePort()
{
    CliOnFile(Link.LogDir + QStringLiteral("DEBUG.LOG"), [&] { Link.SetPortOpen(false); });
}

bool TCliSession::RunOnPort(const std::function<bool()> &exchange)
{
    try {
        Link.SetPortOpen(true);
    } catch (const ECommsError &e) {
        throw ECliError(Link.CommName() + QStringLiteral(": ") + e.Text());
    }
    bool done = false;
    // Errors are held before the exchange starts, so the close warning, which is printed after it,
    // still comes first.
    Progress.HoldErrors();
    try {
        // Ctrl-C is handled only while the exchange runs; the handler is destroyed when this block
        // ends, before the port is closed.
        const TSignalCancel cancel([&] {
            Link.Cancel();
            Progress.PressCancel();
        });
        done = exchange();
    } catch (...) {
        ClosePortWarning();
        Progress.ReleaseErrors();
        throw;
    }
    ClosePortWarning();
    Progress.ReleaseErrors();
    return done;
}

void TCliSession::ClosePortWarning()
{
    // The transfer is over: a log that cannot be written must not turn its outcome into an error.
    try {
        ClosePort();
    } catch (const ECliError &e) {
        CliPrint(err, QStringLiteral("kv8cli: warning: ") + QString::fromStdString(e.what()));
    }
}

TCliExit TCliSession::ExchangeExit(bool done)
{
    if (done)
        return CliExitDone;
    if (Progress.Cancelled())
        CliPrint(err, QStringLiteral("Cancelled"));
    return CliExitExchangeFailed;
}
