// The serial devices present and why one cannot be opened, on a folder laid out like /dev and
// /sys/class/tty, and on a pseudo-terminal.
#include "platform/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds a fake /dev, with serial/by-id, and a fake /sys/class/tty under a temporary folder;
// TSerialRoots points ListSerialPorts at these instead of the system folders.
class SerialPortsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        roots.Dev = dir.filePath(QStringLiteral("dev"));
        roots.SysTty = dir.filePath(QStringLiteral("sys"));
        ASSERT_TRUE(QDir().mkpath(roots.Dev + QStringLiteral("/serial/by-id")));
        ASSERT_TRUE(QDir().mkpath(roots.SysTty));
    }
    void Touch(const QString &path, const QByteArray &bytes = {})
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    /// A device node stand-in and, for ttyS*, the kernel's UART type (0: nothing behind it).
    void Device(const QString &name, int uartType = -1)
    {
        // The node is an empty regular file, because listing goes by its name only.
        Touch(roots.Dev + u'/' + name);
        // The default of -1 writes no sysfs entry, as for the USB and ACM adapters and tty1 below;
        // a type of 0 or more writes a "type" file holding that number.
        if (uartType >= 0) {
            ASSERT_TRUE(QDir().mkpath(roots.SysTty + u'/' + name));
            Touch(roots.SysTty + u'/' + name + QStringLiteral("/type"), QByteArray::number(uartType));
        }
    }

    QTemporaryDir dir;
    TSerialRoots roots;
};

TEST_F(SerialPortsTest, ListsAdaptersAndAnsweringUartsWithTheirStableNames)
{
    Device(QStringLiteral("ttyS0"), 4);
    Device(QStringLiteral("ttyS1"), 0); // no UART behind it
    Device(QStringLiteral("ttyS10"), 4);
    Device(QStringLiteral("ttyS2"), 4);
    Device(QStringLiteral("ttyUSB1"));
    Device(QStringLiteral("ttyUSB0"));
    Device(QStringLiteral("ttyACM0"));
    Device(QStringLiteral("ttySAC0"), 4); // another driver's name, not a ttyS port
    Device(QStringLiteral("tty1"));
    const QString byId = roots.Dev + QStringLiteral("/serial/by-id/usb-FTDI_FT232R_A50-if00-port0");
    // A relative link, as in the real by-id folder, that resolves from serial/by-id up two levels
    // to dev/ttyUSB1.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB1"), byId));

    QStringList listed;
    for (const TSerialPortInfo &port : ListSerialPorts(roots))
        listed << QDir(roots.Dev).relativeFilePath(port.Path) + u'|' + port.ById;
    // Order: USB adapters, then ACM, then ttyS ports, each group sorted by number (ttyS2 before
    // ttyS10). ttyS1 with type 0, ttySAC0 and tty1 are left out.
    EXPECT_EQ(listed, QStringList({"ttyUSB0|", "ttyUSB1|" + byId, "ttyACM0|", "ttyS0|", "ttyS2|", "ttyS10|"}));
    // The link resolves to the same canonical path as the node itself.
    EXPECT_EQ(CanonicalDevice(byId), QFileInfo(roots.Dev + QStringLiteral("/ttyUSB1")).canonicalFilePath());
}

TEST_F(SerialPortsTest, NothingPresentListsNothing)
{
    EXPECT_TRUE(ListSerialPorts(roots).isEmpty());
    // A Dev folder that does not exist also gives an empty list rather than an error.
    roots.Dev = dir.filePath(QStringLiteral("absent"));
    EXPECT_TRUE(ListSerialPorts(roots).isEmpty());
}

TEST(SerialPortReasons, NotPresentAndBusy)
{
    EXPECT_EQ(CheckOpen(QStringLiteral("/dev/ttyKV8absent")), "not present");
    int master = -1;
    int slave = -1;
    char name[128] = {};
    // openpty gives a real terminal whose slave path is written into name, so CheckOpen can be
    // tried on an actual device.
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    const QString path = QString::fromLocal8Bit(name);
    // An empty reason means the device could be opened.
    EXPECT_EQ(CheckOpen(path), "");
    // While this exclusive lock is held on the slave, CheckOpen reports the port as busy.
    ASSERT_EQ(::flock(slave, LOCK_EX | LOCK_NB), 0); // another program holds the port
    EXPECT_EQ(CheckOpen(path), "busy (another program holds it)");
    ::close(slave);
    ::close(master);
    // OpenFailureReason maps an errno value to the same texts without opening anything; this works
    // after the pty has been closed.
    EXPECT_EQ(OpenFailureReason(path, EBUSY), "busy (another program holds it)");
}

TEST(SerialPortReasons, PermissionDeniedNamesTheGroupToJoin)
{
    int master = -1;
    int slave = -1;
    char name[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    const QString path = QString::fromLocal8Bit(name);
    // A device of mode 0600 owned by someone else. Root opens anything, so a child that has
    // become "nobody" tries it.
    ASSERT_EQ(::chmod(name, 0600), 0);
    // The child cannot report through gtest, so it sends its reason back over this pipe and uses
    // its exit code for its own failures: 2 if it could not drop root, 3 if the write came up
    // short.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        if (::getuid() != 0)
            ::chmod(name, 0); // without root the test can only take its own rights away
        const QByteArray reason = CheckOpen(QString::fromLocal8Bit(name)).toUtf8();
        const ssize_t written = ::write(pipeEnds[1], reason.constData(), static_cast<size_t>(reason.size()));
        ::_exit(written == reason.size() ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    QByteArray reason;
    char buffer[512];
    // Reads until end of file. That only comes once the child exits, because the parent closed its
    // own write end just above; without that close, read would never return 0.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    // Exit status 0 means the child ran as a non-root user and wrote the whole reason.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    struct stat st {};
    ASSERT_EQ(::stat(name, &st), -1); // gone with its master; the group was read before
    EXPECT_TRUE(reason.startsWith("permission denied: join the group \"")) << reason.toStdString();
    EXPECT_TRUE(reason.endsWith("\" that owns the device (usually dialout) and log in again"))
        << reason.toStdString();
    // The first 35 characters are exactly "permission denied: join the group \"". The pty is gone
    // by now, so the group name cannot be read again and only this fixed prefix is compared.
    EXPECT_EQ(OpenFailureReason(path, EACCES).left(35), QString::fromUtf8(reason).left(35));
}

TEST(SerialPortReasons, OtherErrorsShowTheirNumber)
{
    // Any errno without its own text is shown as "error N (text)", here with EIO's number and
    // system message.
    EXPECT_EQ(OpenFailureReason(QStringLiteral("/dev/x"), EIO), "error 5 (Input/output error)");
}

} // namespace
