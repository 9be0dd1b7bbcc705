// Which device a port name opens.
#include "link/CommDevices.h"

#include <QFile>
#include <stdexcept>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CommDevicesTest, ResolvesOverridesThenPathsThenSettingsThenDefaults)
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("SLX.CFG")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The section is spelled [devices] and its key com3 in lower case. COM4 is given an empty
    // value.
    config.write("[COMM]\r\nPort=3\r\n[devices]\r\ncom3=/dev/ttyUSB0\r\nCOM4=\r\n");
    config.close();
    CommDevices::SetConfigDir(dir.path() + QLatin1Char('/'));
    // Overrides and the config folder are static state, so they are cleared here and again at the
    // end.
    CommDevices::ClearOverrides();
    CommDevices::SetOverride(QStringLiteral("com5"), QStringLiteral("/dev/pts/9"));

    // Without a mapping, COMn opens ttyS(n-1). A path passes through as given. Anything that is
    // not COM followed by one digit from 1 to 9 gives an empty path.
    const struct {
        const char *name;
        const char *path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM9", "/dev/ttyS8"},
        {"COM3", "/dev/ttyUSB0"}, // section and key compare without regard to case
        {"COM4", "/dev/ttyS3"},   // an empty value counts as absent
        {"COM5", "/dev/pts/9"},   // the override comes first
        {"/dev/pts/4", "/dev/pts/4"},
        {"COM0", ""},
        {"COM1x", ""},
        {"LPT1", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommDevices::ResolveDevicePath(QString::fromLatin1(c.name)), QString::fromLatin1(c.path))
            << c.name;

    CommDevices::ClearOverrides();
    // With no config folder, no file is read and the defaults apply even for COM3 and COM5.
    CommDevices::SetConfigDir(QString());
    EXPECT_EQ(CommDevices::ResolveDevicePath(QStringLiteral("COM5")), QStringLiteral("/dev/ttyS4"));
    EXPECT_EQ(CommDevices::ResolveDevicePath(QStringLiteral("COM3")), QStringLiteral("/dev/ttyS2"));
}

TEST(CommDevicesTest, MapDeviceTakesAFreePortAndReusesAMappedOne)
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("SLX.CFG")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[COMM]\r\nPort=1\r\n[Devices]\r\nCOM2=/dev/ttyACM0\r\n");
    config.close();
    const QString adapter = dir.filePath(QStringLiteral("ttyUSB0"));
    QFile(adapter).open(QIODevice::WriteOnly);
    const QString byId = dir.filePath(QStringLiteral("usb-FTDI-if00"));
    // byId is a symbolic link to the adapter file, so the same device has two names.
    ASSERT_TRUE(QFile::link(adapter, byId));
    CommDevices::SetConfigDir(dir.path() + QLatin1Char('/'));
    CommDevices::ClearOverrides();

    // COM1 stays the working built-in port ttyS0; COM2 is taken: COM3 it is.
    EXPECT_EQ(CommDevices::MapDevice(byId, {QStringLiteral("/dev/ttyS0")}), 3);
    EXPECT_EQ(CommDevices::ResolveDevicePath(QStringLiteral("COM3")), byId);
    // The same device by either name keeps its port.
    EXPECT_EQ(CommDevices::MappedPort(adapter), 3);
    EXPECT_EQ(CommDevices::MapDevice(adapter, {}), 3);
    // Without built-in ports the first free one is taken.
    EXPECT_EQ(CommDevices::MapDevice(QStringLiteral("/dev/ttyUSB7"), {}), 1);
    QFile written(dir.filePath(QStringLiteral("SLX.CFG")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // New entries are appended to [Devices] in the order they were mapped, and the existing lines
    // and CRLF ends are kept.
    EXPECT_EQ(written.readAll(), "[COMM]\r\nPort=1\r\n[Devices]\r\nCOM2=/dev/ttyACM0\r\nCOM3=" +
                                     byId.toUtf8() + "\r\nCOM1=/dev/ttyUSB7\r\n");

    // Six more devices take ports 4 to 9, so COM1 to COM9 are all mapped and the next MapDevice
    // throws.
    for (int n = 4; n <= 9; ++n)
        CommDevices::MapDevice(QStringLiteral("/dev/ttyUSB%1").arg(n + 10), {});
    EXPECT_THROW(CommDevices::MapDevice(QStringLiteral("/dev/ttyUSB99"), {}), std::runtime_error);
    CommDevices::SetConfigDir(QString());
}

} // namespace
