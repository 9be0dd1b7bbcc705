// kv8cli backup and restore: everything the scale keeps for its operator into one readable file,
// and back into a scale (the same one, or the one that replaces it).

#include "backup/BackupScale.h"
#include "backup/RestoreScale.h"
#include "backup/ScaleBackupFile.h"
#include "link/MessageTable.h"
#include "tools/kv8cli/CliSession.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Checks the target folder first, then reads the whole scale inside RunOnPort and writes the
// backup file there too. It prints BackupScaleOK only when the lambda succeeded, and takes the
// exit status from ExchangeExit. A missing folder throws ECliError, which RunCliCommand reports
// with exit 2.
TCliExit BackupCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    // A relative FILE resolves against the current folder, both for the folder check and for the
    // path that is written.
    const QFileInfo file(options.File);
    // Found out before the scale is read, not after.
    if (!file.absoluteDir().exists())
        throw ECliError(options.File + QStringLiteral(": no such folder"));
    const bool done = session.RunOnPort([&] {
        TScaleBackup backup;
        // When BackupScale fails the lambda returns false, so no file is written and no OK is
        // printed.
        if (!BackupScale(session.Link, session.Progress, options.Dir, backup))
            return false;
        // Saved before the port closes, so a DEBUG.LOG that cannot be written does not cost it.
        CliOnFile(options.File, [&] { WriteScaleBackupFile(file.absoluteFilePath(), backup); });
        return true;
    });
    if (done)
        CliPrint(out, MsgText(Msg::BackupScaleOK));
    return session.ExchangeExit(done);
}

// Reads and parses the backup file through CliOnFile. A format error becomes an ECliError that
// keeps the parser's own text, so it reports with exit 2 before RunOnPort is reached.
TScaleBackup ReadBackupFile(const QString &path)
{
    TScaleBackup backup;
    try {
        CliOnFile(path, [&] { backup = ReadScaleBackupFile(path); });
    } catch (const EScaleBackupFileError &e) {
        throw ECliError(path + QStringLiteral(": nothing was restored:\n") + e.Text());
    }
    return backup;
}

// Reads the backup before the port is used. The question callback stores the question and answers
// with the --force flag. So without --force, a backup that RestoreScale asks about comes back
// Refused and turns into an ECliError (exit 2) that quotes the question.
TCliExit RestoreCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    const TScaleBackup backup = ReadBackupFile(options.File);
    const bool force = options.Has(QStringLiteral("--force"));
    QString refusal;
    // Starts as Failed, so that nothing is printed as done unless RestoreScale actually returned
    // Done.
    TRestoreOutcome outcome = TRestoreOutcome::Failed;
    session.RunOnPort([&] {
        outcome = RestoreScale(session.Link, session.Progress, session.Codec, options.Dir, backup,
                               [&](const QString &question) {
                                   // When several questions are asked, only the last one is kept
                                   // for the refusal text.
                                   refusal = question;
                                   return force;
                               });
        return outcome == TRestoreOutcome::Done;
    });
    if (outcome == TRestoreOutcome::Refused)
        throw ECliError(refusal + QStringLiteral(" Nothing was restored; --force restores it anyway."));
    if (outcome == TRestoreOutcome::Done)
        CliPrint(out, MsgText(Msg::RestoreScaleOK));
    return session.ExchangeExit(outcome == TRestoreOutcome::Done);
}

// Registered during static initialisation. Order 70 places it in the usage text, and ManyPorts
// false makes ParseCliOptions reject more than one port.
const TCliCommandRegistration backupCommand{{
    .Name = QStringLiteral("backup"),
    .Arguments = QStringLiteral("FILE"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("save the whole scale (PLUs, price decimal byte, parameters, machine\n"
                           "number, head message) to a readable backup file"),
    .Order = 70,
    .ManyPorts = false,
    .Run = BackupCommand,
}};

// Listing --force under Flags makes the parser reject "--force=value" and lets CliArgumentsForPort
// pass it on without a value.
const TCliCommandRegistration restoreCommand{{
    .Name = QStringLiteral("restore"),
    .Arguments = QStringLiteral("[--force] FILE"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {QStringLiteral("--force")},
    .ValueOptions = {},
    .Help = QStringLiteral("write a backup file into the scale and read it all back; a backup\n"
                           "from a scale of the other identification (OLD or plain) needs --force"),
    .Order = 80,
    .ManyPorts = false,
    .Run = RestoreCommand,
}};

} // namespace
