// Which device a port name opens.
#include "link/CommDevices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CommDevicesTest, ResolvesOverridesThenPathsThenSettingsThenDefaults)
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("SLX.CFG")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[COMM]\r\nPort=3\r\n[devices]\r\ncom3=/dev/ttyUSB0\r\nCOM4=\r\n");
    config.close();
    CommDevices::SetConfigDir(dir.path() + QLatin1Char('/'));
    CommDevices::ClearOverrides();
    CommDevices::SetOverride(QStringLiteral("com5"), QStringLiteral("/dev/pts/9"));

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
    CommDevices::SetConfigDir(QString());
    EXPECT_EQ(CommDevices::ResolveDevicePath(QStringLiteral("COM5")), QStringLiteral("/dev/ttyS4"));
    EXPECT_EQ(CommDevices::ResolveDevicePath(QStringLiteral("COM3")), QStringLiteral("/dev/ttyS2"));
}

} // namespace
