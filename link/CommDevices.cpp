/*
 * Resolves and maps port names for the whole process, backed by SLX.CFG. One mutex-guarded state
 * holds the configuration folder and the overrides for this run. ResolveDevicePath copies what it
 * needs under the lock and reads the file outside it. MappedPort and MapDevice read section
 * "Devices" through TIniFile; MapDevice first reuses any mapping MappedPort finds and otherwise
 * writes a new entry.
 */
#include "link/CommDevices.h"

#include "platform/IniFile.h"
#include "platform/SerialPorts.h"

#include <QHash>
#include <mutex>
#include <stdexcept>

namespace CommDevices {
namespace {

struct TState {
    std::mutex lock;
    QString configDir;
    QHash<QString, QString> overrides;
};

TState &State()
{
    // A function-local static is created on first use, and that first initialisation is
    // thread-safe.
    static TState state;
    return state;
}

QString Key(const QString &commName)
{
    // Overrides and lookups use the trimmed, upper-cased name, so " com1" and "COM1" match.
    return commName.trimmed().toUpper();
}

/// The n of "COMn" (n >= 1), or 0 for any other name.
int PortNumber(const QString &key)
{
    if (!key.startsWith(QLatin1String("COM")))
        return 0;
    bool ok = false;
    const int n = key.mid(3).toInt(&ok);
    // The digits must read back unchanged: "COM01" parses as 1, but "1" differs from "01", so the
    // result is 0.
    return ok && n >= 1 && key.mid(3) == QString::number(n) ? n : 0;
}

constexpr int PortCount = 9;
const QString DevicesSection = QStringLiteral("Devices");

QString ConfigFile()
{
    const std::lock_guard<std::mutex> guard(State().lock);
    // An empty folder throws rather than yielding the bare file name "SLX.CFG".
    if (State().configDir.isEmpty())
        throw std::runtime_error("No folder for SLX.CFG");
    return State().configDir + QStringLiteral("SLX.CFG");
}

} // namespace

void SetConfigDir(const QString &dirWithTrailingSlash)
{
    const std::lock_guard<std::mutex> guard(State().lock);
    State().configDir = dirWithTrailingSlash;
}

void SetOverride(const QString &commName, const QString &devicePath)
{
    const std::lock_guard<std::mutex> guard(State().lock);
    State().overrides.insert(Key(commName), devicePath);
}

void ClearOverrides()
{
    const std::lock_guard<std::mutex> guard(State().lock);
    State().overrides.clear();
}

QString ResolveDevicePath(const QString &commName)
{
    const QString key = Key(commName);
    QString configDir;
    {
        const std::lock_guard<std::mutex> guard(State().lock);
        const auto found = State().overrides.constFind(key);
        // An override wins over every other rule, including a name that starts with "/".
        if (found != State().overrides.constEnd())
            return found.value();
        configDir = State().configDir;
    }
    // This test uses the untrimmed name, unlike the key.
    if (commName.startsWith(QLatin1Char('/')))
        return commName;
    const int n = PortNumber(key);
    if (n == 0)
        return {};
    if (!configDir.isEmpty()) {
        QString path = TIniFile(configDir + QStringLiteral("SLX.CFG"))
                           .ReadString(QStringLiteral("Devices"), key, QString())
                           .trimmed();
        if (!path.isEmpty())
            return path;
    }
    // The built-in fallback counts from zero: COM1 gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

int MappedPort(const QString &devicePath)
{
    const TIniFile ini(ConfigFile());
    const QString device = CanonicalDevice(devicePath);
    for (int n = 1; n <= PortCount; ++n) {
        const QString mapped = ini.ReadString(DevicesSection, QStringLiteral("COM%1").arg(n), QString());
        // Matches an entry either literally or after CanonicalDevice on both sides.
        if (!mapped.isEmpty() && (mapped == devicePath || CanonicalDevice(mapped) == device))
            return n;
    }
    return 0;
}

int MapDevice(const QString &devicePath, const QStringList &presentDevices)
{
    if (const int mapped = MappedPort(devicePath); mapped != 0)
        return mapped;
    TIniFile ini(ConfigFile());
    QList<int> free;
    // A port counts as taken whenever its key exists, even if its value is empty.
    for (int n = 1; n <= PortCount; ++n)
        if (!ini.ValueExists(DevicesSection, QStringLiteral("COM%1").arg(n)))
            free << n;
    if (free.isEmpty())
        throw std::runtime_error("COM1 to COM9 are all mapped to devices; remove one from section "
                                 "[Devices] of SLX.CFG first");
    int port = free.first();
    // Example: with /dev/ttyS0 and /dev/ttyS1 present and COM1..COM3 free, COM3 is chosen; if
    // every free port's device is present, the first free port stays.
    for (int n : std::as_const(free)) {
        if (!presentDevices.contains(QStringLiteral("/dev/ttyS%1").arg(n - 1))) {
            port = n;
            break;
        }
    }
    // The path is stored as given, not in canonical form.
    ini.WriteString(DevicesSection, QStringLiteral("COM%1").arg(port), devicePath);
    return port;
}

} // namespace CommDevices
