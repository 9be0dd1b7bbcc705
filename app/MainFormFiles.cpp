// The "&File" commands on PLU files, and the question that guards unsaved changes.
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "link/MessageTable.h"
#include "plu/PLUFile.h"
#include "plu/PLUTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

TFileDialogOptions PLUFileDialog()
{
    TFileDialogOptions options;
    options.Filter = QStringLiteral("PLU files(*.SLX)|*.SLX");
    options.DefaultExt = QStringLiteral("SLX");
    options.InitialDir = QStringLiteral(".");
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
    setWindowTitle(QStringLiteral("VUZIV Idediza~[") + table->CurrentFileName + u']');
}

bool TMainForm::AskSaveChanges()
{
    if (!table->TableModified)
        return true;
    const TModalResult answer = Dialogs().MessageBox(this, TMsgDlgType::Warning, QStringLiteral("Warning"),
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
    TFileDialogOptions options = PLUFileDialog();
    options.FileMustExist = true;
    const std::optional<QString> path = Dialogs().OpenFile(this, options);
    if (!path)
        return;
    {
        TWaitCursor wait;
        ReadPLUFile(*path, *table);
    }
    SetFileTitle();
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
    WritePLUFile(table->CurrentFileName, *table);
    return true;
}

bool TMainForm::SaveTableAs()
{
    TFileDialogOptions options = PLUFileDialog();
    options.OverwritePrompt = true;
    const std::optional<QString> path = Dialogs().SaveFile(this, options);
    if (!path)
        return false;
    const QString fileName = QFileInfo(*path).absoluteFilePath();
    {
        TWaitCursor wait;
        WritePLUFile(fileName, *table);
    }
    // Taken only once written, so the name in use and the title never point at a failed file.
    table->CurrentFileName = fileName;
    SetFileTitle();
    return true;
}
