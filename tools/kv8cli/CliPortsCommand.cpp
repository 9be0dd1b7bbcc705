// kv8cli ports: COM1..COM9 with the devices they stand for, and the serial devices present, each
// with whether this user can open it and why not. The first-run check for a new shop PC.

#include "link/CommDevices.h"
#include "platform/SerialPorts.h"
#include "tools/kv8cli/CliSession.h"

#include <QFileInfo>

namespace {

// An empty reason from CheckOpen means this user can open the path; any other text is the reason
// it cannot, printed as it stands.
QString Verdict(const QString &path)
{
    const QString reason = CheckOpen(path);
    return reason.isEmpty() ? QStringLiteral("can be opened") : reason;
}

void PrintComPorts(std::FILE *out)
{
    // The range is fixed at COM1 to COM9 whatever devices exist, each name resolved through the
    // [Devices] section of the folder's SLX.CFG.
    for (int n = 1; n <= 9; ++n) {
        const QString name = QStringLiteral("COM%1").arg(n);
        const QString path = CommDevices::ResolveDevicePath(name);
        const QString device = CanonicalDevice(path);
        QString line = name + QStringLiteral("  ") + path;
        // The canonical device is added only when it differs from the resolved path, so a path
        // that is already canonical is not printed twice.
        if (device != path)
            line += QStringLiteral(" -> ") + device;
        CliPrint(out, line + QStringLiteral("  ") + Verdict(path));
    }
}

void PrintDevicesPresent(std::FILE *out)
{
    const QList<TSerialPortInfo> ports = ListSerialPorts();
    CliPrint(out, QString());
    CliPrint(out, QStringLiteral("Serial devices present:"));
    // An empty list still prints the heading, followed by "none", so the section is always there.
    if (ports.isEmpty())
        CliPrint(out, QStringLiteral("  none"));
    for (const TSerialPortInfo &port : ports) {
        QString line = QStringLiteral("  ") + port.Path;
        if (!port.ById.isEmpty())
            line += QStringLiteral("  ") + port.ById;
        CliPrint(out, line + QStringLiteral("  ") + Verdict(port.Path));
    }
}

TCliExit PortsCommand(const TCliOptions &options, std::FILE *out, std::FILE * /*err*/)
{
    // The folder is checked here because this command opens no TCliSession, which would otherwise
    // check it; SetConfigDir must come before the listing so that each COMn resolves through this
    // folder's SLX.CFG.
    if (!QFileInfo(options.Dir).isDir())
        throw ECliError(QStringLiteral("Folder not found: ") + options.Dir);
    CommDevices::SetConfigDir(options.Dir);
    PrintComPorts(out);
    PrintDevicesPresent(out);
    return CliExitDone;
}

const TCliCommandRegistration ports{{
    .Name = QStringLiteral("ports"),
    .Arguments = QString(),
    .MinArgs = 0,
    .MaxArgs = 0,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("list COM1..COM9 with their devices (section [Devices] of SLX.CFG)\n"
                           "and the serial devices present, each with whether this user\n"
                           "can open it and why not"),
    .Order = 90,
    .ManyPorts = false,
    .Run = PortsCommand,
}};

} // namespace
