// Port and speed choice, the devices behind the port names, opening and closing the port.
#include "app/MainForm.h"
#include "app/RunCommand.h"
#include "link/CommDevices.h"
#include "link/SLXBusComm.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "platform/SerialPorts.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace {

// What a port name leads to, as the menu shows it: the kernel's name of the device, and the
// stable name it was mapped by.
QString DeviceText(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString device = CanonicalDevice(path);
    if (!QFileInfo::exists(device))
        return path + QStringLiteral("  (not present)");
    return device == path ? path : device + QStringLiteral("  (") + QFileInfo(path).fileName() + u')';
}

} // namespace

void TMainForm::ShowPortName(const QString &commName)
{
    // A device path from SLX.CFG is too long for the button: its name, the whole path as hint.
    const bool isPath = commName.startsWith(u'/');
    CommBtn->setText(isPath ? QFileInfo(commName).fileName() : commName);
    CommBtn->setToolTip(isPath ? commName : QString());
    link->SetCommName(commName);
}

void TMainForm::ReadPortSettings()
{
    const TIniFile ini(SlxCfgPath());
    const QString port = ini.ReadString(QStringLiteral("COMM"), QStringLiteral("Port"), QString());
    selectedPort = ini.ReadInteger(QStringLiteral("COMM"), QStringLiteral("Port"), 2);
    selectedBaudRate = ini.ReadInteger(QStringLiteral("COMM"), QStringLiteral("BaudRate"), 9600);
    // A device written there by hand is meant as that device, not as the default port.
    ShowPortName(port.startsWith(u'/') ? port : QStringLiteral("COM%1").arg(selectedPort));
    BaudRateBtn->setText(QStringLiteral("%1bps").arg(selectedBaudRate));
    link->SetBaudRate(static_cast<std::uint32_t>(selectedBaudRate));
}

void TMainForm::FillComMenu()
{
    for (int n = 1; n <= comItems.size(); ++n) {
        const QString name = QStringLiteral("COM%1").arg(n);
        const QString device = DeviceText(CommDevices::ResolveDevicePath(name));
        QAction *item = comItems.at(n - 1);
        item->setText(device.isEmpty() ? name : name + QStringLiteral("  ") + device);
        item->setCheckable(true);
        item->setChecked(link->CommName().compare(name, Qt::CaseInsensitive) == 0);
    }
    OtherDeviceMenu->clear();
    const QList<TSerialPortInfo> ports = ListSerialPorts(serialRoots);
    for (const TSerialPortInfo &port : ports) {
        const QString text =
            port.ById.isEmpty() ? port.Path : port.Path + QStringLiteral("  ") + QFileInfo(port.ById).fileName();
        // The stable name is what SLX.CFG keeps, so that re-plugging does not change the port.
        const QString mapped = port.ById.isEmpty() ? port.Path : port.ById;
        QAction *item = OtherDeviceMenu->addAction(text);
        connect(item, &QAction::triggered, this,
                [this, mapped] { RunCommand([this, mapped] { OtherDeviceClick(mapped); }); });
    }
    if (ports.isEmpty())
        OtherDeviceMenu->addAction(QStringLiteral("(no serial devices found)"))->setEnabled(false);
}

void TMainForm::OtherDeviceClick(const QString &devicePath)
{
    QStringList present;
    for (const TSerialPortInfo &port : ListSerialPorts(serialRoots))
        present << port.Path;
    ComItemClick(CommDevices::MapDevice(devicePath, present));
}

void TMainForm::ComItemClick(int port)
{
    // Written first: when SLX.CFG cannot be written, caption and link keep the old port.
    TIniFile ini(SlxCfgPath());
    ini.WriteInteger(QStringLiteral("COMM"), QStringLiteral("Port"), port);
    selectedPort = port;
    // An open port keeps its device; the new name counts from the next "OpenPort".
    ShowPortName(QStringLiteral("COM%1").arg(port));
}

void TMainForm::BaudItemClick(int baudRate)
{
    TIniFile ini(SlxCfgPath());
    ini.WriteInteger(QStringLiteral("COMM"), QStringLiteral("BaudRate"), baudRate);
    selectedBaudRate = baudRate;
    BaudRateBtn->setText(QStringLiteral("%1bps").arg(baudRate));
    link->SetBaudRate(static_cast<std::uint32_t>(baudRate));
}

void TMainForm::ToolbarButton972Click()
{
    link->SetPortOpen(true);
    SetPortState(false);
}

void TMainForm::ToolbarButton973Click()
{
    try {
        NamingFile(QStringLiteral("Cannot write"), programDir + QStringLiteral("DEBUG.LOG"),
                   [this] { link->SetPortOpen(false); });
    } catch (...) {
        // The port is closed even when DEBUG.LOG could not be written: show the commands of the
        // state the port is really in before the error box reports the log.
        SetPortState(!link->isActive());
        throw;
    }
    SetPortState(true);
}
