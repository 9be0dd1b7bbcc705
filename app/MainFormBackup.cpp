// "Backup scale..." and "Restore scale...": the whole scale into one readable file and back, for
// a scale that is replaced or has lost its settings.
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/ProgressForm.h"
#include "backup/BackupScale.h"
#include "backup/RestoreScale.h"
#include "backup/ScaleBackupFile.h"
#include "link/MessageTable.h"

#include <QFileInfo>

namespace {

// The caption shared by the read-error box and the confirmation questions of a restore.
const QString RestoreCaption = QStringLiteral("Restore scale");

// Shared by both commands. The dialog starts in the process's current folder.
TFileDialogOptions BackupFileDialog()
{
    TFileDialogOptions options;
    options.Filter = QStringLiteral("Scale backups(*.ini)|*.ini");
    options.DefaultExt = QStringLiteral("ini");
    options.InitialDir = QStringLiteral(".");
    return options;
}

} // namespace

void TMainForm::BackupItemClick()
{
    TFileDialogOptions options = BackupFileDialog();
    options.OverwritePrompt = true;
    const std::optional<QString> path = Dialogs().SaveFile(this, options);
    if (!path)
        return;
    TScaleBackup backup;
    // Nothing is written unless the whole scale was read. A failed or cancelled read leaves any
    // existing file untouched.
    if (!BackupScale(*link, *others.ProgressForm, programDir, backup))
        return;
    // Made absolute so a relative dialog result is resolved now.
    WriteScaleBackupFile(QFileInfo(*path).absoluteFilePath(), backup);
    ShowInformation(MsgText(Msg::BackupScaleOK));
}

void TMainForm::RestoreItemClick()
{
    TFileDialogOptions options = BackupFileDialog();
    options.FileMustExist = true;
    const std::optional<QString> path = Dialogs().OpenFile(this, options);
    if (!path)
        return;
    TScaleBackup backup;
    try {
        backup = ReadScaleBackupFile(*path);
    } catch (const EScaleBackupFileError &e) {
        Dialogs().MessageBox(
            this, TMsgDlgType::Error, RestoreCaption,
            QStringLiteral("Nothing was restored from %1:\n\n%2").arg(QFileInfo(*path).fileName(), e.Text()),
            mbOK);
        return;
    }
    // RestoreScale asks through this callback; only Yes lets it go on.
    const auto confirm = [this](const QString &question) {
        return Dialogs().MessageBox(this, TMsgDlgType::Confirmation, RestoreCaption,
                                    question + QStringLiteral("\n\nRestore it anyway?"),
                                    mbYes | mbNo) == TModalResult::Yes;
    };
    // The success message appears only for a Done outcome.
    if (RestoreScale(*link, *others.ProgressForm, *Arvelencode1, programDir, backup, confirm) ==
        TRestoreOutcome::Done)
        ShowInformation(MsgText(Msg::RestoreScaleOK));
}
