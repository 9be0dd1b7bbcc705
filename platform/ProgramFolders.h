#pragma once
// Where the program keeps its files. Run from its build tree or any folder it may write to, the
// program keeps them beside itself. Installed (its folder is not writable), it keeps them in
// $XDG_CONFIG_HOME/kv8manager/ and finds the read-only data it ships (KV8Ram.ini, language
// files) in share/kv8manager/ beside its bin/ folder.

#include <QString>
#include <QStringList>

namespace ProgramFolders {

/// The default folder of the program's files, ending with "/": executableDir when this user may
/// write there and it is no installed program's (no share/kv8manager/ beside it), else
/// $XDG_CONFIG_HOME/kv8manager/ (~/.config/kv8manager/ when unset). Nothing is created here.
QString DefaultProgramDir(const QString &executableDir);

/// Makes sure dir exists: the default folder (defaultDir) is created when missing; any other
/// folder must exist already. Throws std::runtime_error "Folder not found: DIR" (or "Cannot
/// create folder DIR") when it does not.
void EnsureProgramDir(const QString &dir, const QString &defaultDir);

/// The read-only data folder of an installed program: executableDir/../share/kv8manager/.
QString SharedDataDir(const QString &executableDir);

/// The first of folders (each ending with "/") holding a file name; folders.first() + name
/// when none does.
QString FindFile(const QString &name, const QStringList &folders);

} // namespace ProgramFolders
