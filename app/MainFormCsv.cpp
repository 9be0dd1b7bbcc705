// "Import CSV..." and "Export CSV...": price lists from and for tills and stock programs.
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "plu/CsvPriceList.h"
#include "plu/PLUTable.h"

#include <QFileInfo>

namespace {

// The filter is written as "description(pattern)|pattern". The dialog starts in the process's
// current folder.
TFileDialogOptions CsvFileDialog()
{
    TFileDialogOptions options;
    options.Filter = QStringLiteral("CSV price lists(*.csv)|*.csv");
    options.DefaultExt = QStringLiteral("csv");
    options.InitialDir = QStringLiteral(".");
    return options;
}

} // namespace

void TMainForm::ImportCsvItemClick()
{
    TFileDialogOptions options = CsvFileDialog();
    options.FileMustExist = true;
    const std::optional<QString> path = Dialogs().OpenFile(this, options);
    if (!path)
        return;
    try {
        ImportCsvPriceList(*path, *table);
    } catch (const ECsvPriceListError &e) {
        Dialogs().MessageBox(
            this, TMsgDlgType::Error, QStringLiteral("Import CSV"),
            QStringLiteral("Nothing was imported from %1:\n\n%2").arg(QFileInfo(*path).fileName(), e.Text()),
            mbOK);
    }
}

void TMainForm::ExportCsvItemClick()
{
    TFileDialogOptions options = CsvFileDialog();
    options.OverwritePrompt = true;
    const std::optional<QString> path = Dialogs().SaveFile(this, options);
    // A cancelled dialog writes nothing. The path is made absolute before writing.
    if (path)
        WriteCsvPriceList(QFileInfo(*path).absoluteFilePath(), *table);
}
