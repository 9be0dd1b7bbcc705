#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace FuzzSupport {

const QString &ScratchDir()
{
    // Memory-backed when there is one: every input writes and syncs files.
    static const QString base =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/kv8fuzz-XXXXXX"));
    static const QString path = dir.path() + u'/';
    return path;
}

QString WriteScratch(const char *name, const QByteArray &bytes)
{
    const QString path = ScratchDir() + QString::fromLatin1(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort(); // the scratch folder is ours: this is no finding
    return path;
}

QByteArray ReadScratch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace FuzzSupport
