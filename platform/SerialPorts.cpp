/*
 * Lists the serial devices under the Dev and SysTty roots and turns open failures into operator
 * messages. ListSerialPorts walks Kinds in order, keeps names made of the kind followed only by
 * digits, and sorts them by number. It drops ttyS entries with no UART behind them and attaches a
 * by-id link that resolves to the same device. CheckOpen repeats the port's open and lock and
 * hands any errno to OpenFailureReason.
 */
#include "platform/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// This order is the listing order: USB adapters, then ACM devices, then on-board UARTs.
const QStringList Kinds = {QStringLiteral("ttyUSB"), QStringLiteral("ttyACM"), QStringLiteral("ttyS")};

// Number order within a kind: ttyS2 before ttyS10.
int DeviceNumber(const QString &name)
{
    // A name without trailing digits counts as 0. For example, ttyS10 gives 10 and so sorts after
    // ttyS2, whereas as plain text it would come first.
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = digits.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The kernel creates ttyS0..ttyS31 whether or not a UART lies behind them; its "type" is 0
// (unknown) for those that lead nowhere.
bool UartPresent(const TSerialRoots &roots, const QString &name)
{
    QFile type(roots.SysTty + u'/' + name + QStringLiteral("/type"));
    // An absent or unreadable type file counts as no UART, as does text that is not an integer.
    if (!type.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const int value = type.readAll().trimmed().toInt(&ok);
    return ok && value != 0;
}

QString GroupName(const QString &path)
{
    struct stat st {};
    // A path that cannot be stat'ed gives an empty name, which the caller replaces with dialout.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const group *owner = ::getgrgid(st.st_gid);
    // A group id with no entry in the group database is shown as its number.
    return owner != nullptr ? QString::fromLocal8Bit(owner->gr_name) : QString::number(st.st_gid);
}

} // namespace

QString CanonicalDevice(const QString &path)
{
    // canonicalFilePath is empty when the path or a link on the way does not exist.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QList<TSerialPortInfo> ListSerialPorts(const TSerialRoots &roots)
{
    const QDir dev(roots.Dev);
    // Read once before the loop, in name order. QDir::System is included so that device nodes and
    // broken links are listed too.
    const QFileInfoList byId = QDir(roots.Dev + QStringLiteral("/serial/by-id"))
                                   .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    QList<TSerialPortInfo> ports;
    for (const QString &kind : Kinds) {
        // The wildcard also matches names such as ttyS0x; the pattern below keeps only the kind
        // followed by digits.
        QStringList names = dev.entryList({kind + u'*'}, QDir::AllEntries | QDir::System);
        const QRegularExpression numbered(QStringLiteral("^%1\\d+$").arg(kind));
        names.removeIf([&numbered](const QString &name) { return !numbered.match(name).hasMatch(); });
        std::sort(names.begin(), names.end(),
                  [](const QString &a, const QString &b) { return DeviceNumber(a) < DeviceNumber(b); });
        for (const QString &name : std::as_const(names)) {
            if (kind == QStringLiteral("ttyS") && !UartPresent(roots, name))
                continue;
            TSerialPortInfo port{dev.filePath(name), {}};
            const QString device = CanonicalDevice(port.Path);
            // Links are compared by resolved target. The loop does not stop at a match, so when
            // two links lead to one device, the last in name order is kept.
            for (const QFileInfo &link : byId)
                if (CanonicalDevice(link.filePath()) == device)
                    port.ById = link.filePath();
            ports << port;
        }
    }
    return ports;
}

QString OpenFailureReason(const QString &path, int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("not present");
    case EBUSY:
    // EWOULDBLOCK comes from a refused flock, EBUSY from an open refused because of TIOCEXCL.
    case EWOULDBLOCK:
        return QStringLiteral("busy (another program holds it)");
    case EACCES:
    case EPERM: {
        QString group = GroupName(path);
        if (group.isEmpty())
            group = QStringLiteral("dialout");
        return QStringLiteral("permission denied: join the group \"%1\" that owns the device (usually "
                              "dialout) and log in again")
            .arg(group);
    }
    default:
        return QStringLiteral("error %1 (%2)").arg(errnoValue).arg(QString::fromLocal8Bit(std::strerror(errnoValue)));
    }
}

QString CheckOpen(const QString &path)
{
    // Same flags as TSerialDevice::Open, so the same errors arise; closing the descriptor also
    // drops the lock.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return OpenFailureReason(path, errno);
    QString reason;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        reason = OpenFailureReason(path, errno);
    ::close(fd);
    // Empty when both the open and the lock succeeded.
    return reason;
}
