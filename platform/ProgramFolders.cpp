/*
 * Decides where the program keeps its files and finds a file among several folders.
 * DefaultProgramDir picks the executable's own folder unless it looks installed, and then picks
 * the user's config location plus kv8manager/. EnsureProgramDir may create only that default
 * folder. Every folder built here ends with a slash, which FindFile needs when it joins a folder
 * and a name.
 */
#include "platform/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>
#include <unistd.h>

namespace ProgramFolders {
namespace {

QString WithTrailingSlash(const QString &dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace

QString DefaultProgramDir(const QString &executableDir)
{
    // An installed program has its data folder beside bin/; that tells it also for root, who
    // may write to /usr/bin but must not leave settings there.
    const bool installed = QFileInfo(SharedDataDir(executableDir)).isDir() ||
                           ::access(QFile::encodeName(executableDir).constData(), W_OK) != 0;
    // Either sign is enough to count as installed. For example, /usr/bin with
    // /usr/share/kv8manager beside it gives the config folder, even for root, for whom access()
    // reports /usr/bin writable.
    if (!installed)
        return WithTrailingSlash(QDir(executableDir).absolutePath());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return WithTrailingSlash(config) + QStringLiteral("kv8manager/");
}

void EnsureProgramDir(const QString &dir, const QString &defaultDir)
{
    if (QFileInfo(dir).isDir())
        return;
    // Only the default may be created; a folder given otherwise that is missing is an error, not
    // something made on the fly.
    if (dir != defaultDir)
        throw std::runtime_error("Folder not found: " + dir.toStdString());
    if (!QDir().mkpath(dir))
        throw std::runtime_error("Cannot create folder " + dir.toStdString());
}

QString SharedDataDir(const QString &executableDir)
{
    return WithTrailingSlash(QDir::cleanPath(executableDir + QStringLiteral("/../share/kv8manager")));
}

QString FindFile(const QString &name, const QStringList &folders)
{
    for (const QString &folder : folders)
        if (QFileInfo::exists(folder + name))
            return folder + name;
    // With no match the first folder is used, so a file that does not exist yet gets a path in it;
    // an empty list gives the bare name.
    return folders.isEmpty() ? name : folders.first() + name;
}

} // namespace ProgramFolders
