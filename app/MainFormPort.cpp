// Port and speed choice, opening and closing the port.
#include "app/MainForm.h"
#include "link/SLXBusComm.h"
#include "platform/IniFile.h"

#include <QToolButton>

void TMainForm::ComItemClick(int port)
{
    // Written first: when SLX.CFG cannot be written, caption and link keep the old port.
    TIniFile ini(SlxCfgPath());
    ini.WriteInteger(QStringLiteral("COMM"), QStringLiteral("Port"), port);
    selectedPort = port;
    CommBtn->setText(QStringLiteral("COM%1").arg(port));
    // An open port keeps its device; the new name counts from the next "OpenPort".
    link->SetCommName(CommBtn->text());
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
        link->SetPortOpen(false);
    } catch (...) {
        // The port is closed even when DEBUG.LOG could not be written: show the commands of the
        // state the port is really in before the error box reports the log.
        SetPortState(!link->isActive());
        throw;
    }
    SetPortState(true);
}
