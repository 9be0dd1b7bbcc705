// The devices behind the port names in the main window: the drop-down, "Other device...", a
// device path in SLX.CFG, the open error with its reason, and the demo's marks.
#include "AppFixture.h"
#include "app/StatusClockBar.h"
#include "link/SLXBusComm.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <pty.h>
#include <unistd.h>

namespace {

// Each test gets a pseudo-terminal, whose slave path acts as a real serial device the program can
// find and open.
class MainFormPortsTest : public TAppFixture {
protected:
    void SetUp() override
    {
        // openpty fills name with the slave's path. The slave fd is closed at once, and master
        // stays open until TearDown, so the path stays in place.
        char name[128] = {};
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        ::close(slave);
        pty = QString::fromLocal8Bit(name);
    }
    void TearDown() override { ::close(master); }

    /// Opens the COM menu as a click on its button does, and returns it.
    QMenu *ComMenu()
    {
        auto *menu = Main().findChild<QMenu *>(QStringLiteral("ComMenu"));
        // Emits the signal directly instead of popping the menu up, so no event loop or visible
        // popup is needed.
        emit menu->aboutToShow();
        return menu;
    }
    QMenu *OtherDevices()
    {
        // Calls ComMenu first so that OtherDeviceMenu is looked up after the COM menu has been
        // prepared.
        ComMenu();
        return Main().findChild<QMenu *>(QStringLiteral("OtherDeviceMenu"));
    }
    QString IniValue(const char *key)
    {
        // The default "-" tells a missing key apart from an empty one.
        return TIniFile(Path(QStringLiteral("SLX.CFG")))
            .ReadString(QStringLiteral("COMM"), QString::fromLatin1(key), QStringLiteral("-"));
    }
    QString Devices(int n)
    {
        return TIniFile(Path(QStringLiteral("SLX.CFG")))
            .ReadString(QStringLiteral("Devices"), QStringLiteral("COM%1").arg(n), QString());
    }

    int master = -1;
    int slave = -1;
    QString pty;
};

TEST_F(MainFormPortsTest, DropDownShowsTheDeviceOfEachPort)
{
    // COM3 maps to the live pty, and COM4 to a path that does not exist. The label for COM4
    // appends "(not present)", and the unmapped COM1 still shows /dev/ttyS0.
    WriteFile(QStringLiteral("SLX.CFG"), "[COMM]\r\nPort=3\r\n[Devices]\r\nCOM3=" + pty.toUtf8() +
                                             "\r\nCOM4=/dev/serial/by-id/usb-gone-if00\r\n");
    Start();
    ComMenu();
    EXPECT_EQ(Action("COM3Item")->text(), "COM3  " + pty);
    EXPECT_EQ(Action("COM4Item")->text(), "COM4  /dev/serial/by-id/usb-gone-if00  (not present)");
    EXPECT_TRUE(Action("COM1Item")->text().startsWith("COM1  /dev/ttyS0"));
}

TEST_F(MainFormPortsTest, OtherDeviceIsMappedByItsStableNameAndSelected)
{
    // Builds a fake device tree with a ttyUSB0 file and a relative by-id symlink to it.
    // SetSerialRoots then points the scan at this tree and at a sys folder that is never created.
    const QString dev = Path(QStringLiteral("dev"));
    ASSERT_TRUE(QDir().mkpath(dev + QStringLiteral("/serial/by-id")));
    QFile(dev + QStringLiteral("/ttyUSB0")).open(QIODevice::WriteOnly);
    const QString byId = dev + QStringLiteral("/serial/by-id/usb-FTDI_A50-if00-port0");
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB0"), byId));
    WriteFile(QStringLiteral("SLX.CFG"), "[Devices]\r\nCOM1=/dev/ttyACM0\r\n");
    Start();
    Main().SetSerialRoots({dev, Path(QStringLiteral("sys"))});

    QMenu *others = OtherDevices();
    ASSERT_NE(others, nullptr);
    ASSERT_EQ(others->actions().size(), 1);
    EXPECT_EQ(others->actions().at(0)->text(), dev + QStringLiteral("/ttyUSB0  usb-FTDI_A50-if00-port0"));
    // Picking the device maps it to the first port not yet in [Devices]. That is COM2, since COM1
    // is taken, and the port stores the by-id link path rather than ttyUSB0. It also selects that
    // port.
    others->actions().at(0)->trigger();
    EXPECT_EQ(Devices(2), byId);
    EXPECT_EQ(IniValue("Port"), "2");
    EXPECT_EQ(Button("CommBtn")->text(), "COM2");
    EXPECT_EQ(Main().SLXBusComm1().CommName(), "COM2");
    EXPECT_TRUE(dialogs.Boxes.empty());
    // Picked again it keeps its port.
    OtherDevices()->actions().at(0)->trigger();
    // Picking the same device again adds no COM3 entry.
    EXPECT_EQ(Devices(3), "");

    // When nothing is found, the submenu still holds one item, and that item is disabled.
    Main().SetSerialRoots({Path(QStringLiteral("none")), Path(QStringLiteral("none"))});
    ASSERT_EQ(OtherDevices()->actions().size(), 1);
    EXPECT_FALSE(OtherDevices()->actions().at(0)->isEnabled());
}

TEST_F(MainFormPortsTest, DevicePathInSettingsIsThatDevice)
{
    // Port holds a device path instead of a number. The comm name is that path, and the button
    // shows only its file name.
    WriteFile(QStringLiteral("SLX.CFG"), "[COMM]\r\nPort=" + pty.toUtf8() + "\r\n");
    Start();
    EXPECT_EQ(Main().SLXBusComm1().CommName(), pty);
    EXPECT_EQ(Button("CommBtn")->text(), QFileInfo(pty).fileName());
    Action("ToolbarButton972")->trigger();
    EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.BoxTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Main().SLXBusComm1().isActive());
    // Closes the port again, so the pty is released while the fixture still holds master.
    Action("ToolbarButton973")->trigger();
}

TEST_F(MainFormPortsTest, OpenErrorNamesTheDeviceAndWhy)
{
    const QString absent = Path(QStringLiteral("ttyUSB9"));
    WriteFile(QStringLiteral("SLX.CFG"), "[COMM]\r\nPort=3\r\n[Devices]\r\nCOM3=" + absent.toUtf8() + "\r\n");
    Start();
    Action("ToolbarButton972")->trigger();
    // The error box names the configured device and gives "not present" as the reason.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"Error opening serial port\n" + absent + ": not present"});
    EXPECT_FALSE(Main().SLXBusComm1().isActive());
}

TEST_F(MainFormPortsTest, DemoSaysTheScaleIsSimulated)
{
    Start(/*demo=*/true);
    EXPECT_EQ(Main().windowTitle(), "KV8 Manager (demo)");
    auto *bar = Main().findChild<TStatusClockBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Note(), "Demo: simulated scale");
    EXPECT_FALSE(bar->ClockText().isEmpty());
}

} // namespace
