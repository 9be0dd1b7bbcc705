// The "&File" commands on PLU files, and the question that guards unsaved changes.
#include "app/DialogTexts.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/PLUGrid.h"
#include "link/MessageTable.h"
#include "platform/FileError.h"
#include "plu/PLUFile.h"
#include "plu/PLUTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

// The dialogs start where the operator works: the folder of the file in use, else the
// program's folder (the current folder of a program started from a menu means nothing).
TFileDialogOptions PLUFileDialog(const QString &currentFile, const QString &programDir)
{
    TFileDialogOptions options;
    options.Filter = QStringLiteral("PLU files(*.SLX)|*.SLX");
    options.DefaultExt = QStringLiteral("SLX");
    options.InitialDir = currentFile.isEmpty() ? programDir : QFileInfo(currentFile).absolutePath();
    return options;
}

// The wait cursor for the length of a file operation, put back also when it fails.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

} // namespace

void TMainForm::SetFileTitle()
{
    titleFileName = table->CurrentFileName;
    ShowTitle();
}

void TMainForm::ShowTitle()
{
    QString title = caption;
    if (demo)
        title += QStringLiteral(" (demo)");
    if (!titleFileName.isEmpty())
        title += QStringLiteral(" - [") + titleFileName + u']';
    setWindowTitle(title);
}

bool TMainForm::AskSaveChanges()
{
    if (!table->TableModified)
        return true;
    const TModalResult answer = Dialogs().MessageBox(this, TMsgDlgType::Warning, DialogCaption(TMsgDlgType::Warning),
                                                     MsgText(Msg::Save), mbYes | mbNo | mbCancel);
    if (answer == TModalResult::Cancel)
        return false;
    if (answer == TModalResult::Yes)
        return SaveTable(); // a cancelled "Save as" cancels the command: the changes are kept
    return true;
}

bool TMainForm::FormCloseQuery()
{
    return AskSaveChanges();
}

void TMainForm::NewItemClick()
{
    if (AskSaveChanges())
        table->ClearTable();
    Memo2->clear();
}

void TMainForm::OpenItemClick()
{
    if (!AskSaveChanges())
        return;
    TFileDialogOptions options = PLUFileDialog(table->CurrentFileName, programDir);
    options.FileMustExist = true;
    const std::optional<QString> path = Dialogs().OpenFile(this, options);
    if (!path)
        return;
    {
        TWaitCursor wait;
        NamingFile(QStringLiteral("Cannot open"), *path, [&] { ReadPLUFile(*path, *table); });
    }
    SetFileTitle();
    // A new table is read from the top.
    grid->scrollToTop();
    grid->SelectCell(grid->Col(), 1);
}

void TMainForm::SaveItemClick()
{
    SaveTable();
}

void TMainForm::SaveasItemClick()
{
    SaveTableAs();
}

bool TMainForm::SaveTable()
{
    if (table->CurrentFileName.isEmpty())
        return SaveTableAs();
    TWaitCursor wait;
    NamingFile(QStringLiteral("Cannot save"), table->CurrentFileName,
               [this] { WritePLUFile(table->CurrentFileName, *table); });
    return true;
}

bool TMainForm::SaveTableAs()
{
    TFileDialogOptions options = PLUFileDialog(table->CurrentFileName, programDir);
    options.OverwritePrompt = true;
    const std::optional<QString> path = Dialogs().SaveFile(this, options);
    if (!path)
        return false;
    const QString fileName = QFileInfo(*path).absoluteFilePath();
    {
        TWaitCursor wait;
        NamingFile(QStringLiteral("Cannot save"), fileName, [&] { WritePLUFile(fileName, *table); });
    }
    // Taken only once written, so the name in use and the title never point at a failed file.
    table->CurrentFileName = fileName;
    SetFileTitle();
    return true;
}
