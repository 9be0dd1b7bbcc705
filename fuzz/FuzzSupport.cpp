#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace FuzzSupport {

const QString &ScratchDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kv8fuzz-XXXXXX"));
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
