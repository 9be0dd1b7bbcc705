#include "link/CommDevices.h"

#include "platform/IniFile.h"

#include <QHash>
#include <mutex>

namespace CommDevices {
namespace {

struct TState {
    std::mutex lock;
    QString configDir;
    QHash<QString, QString> overrides;
};

TState &State()
{
    static TState state;
    return state;
}

QString Key(const QString &commName)
{
    return commName.trimmed().toUpper();
}

/// The n of "COMn" (n >= 1), or 0 for any other name.
int PortNumber(const QString &key)
{
    if (!key.startsWith(QLatin1String("COM")))
        return 0;
    bool ok = false;
    const int n = key.mid(3).toInt(&ok);
    return ok && n >= 1 && key.mid(3) == QString::number(n) ? n : 0;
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
        if (found != State().overrides.constEnd())
            return found.value();
        configDir = State().configDir;
    }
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
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

} // namespace CommDevices
