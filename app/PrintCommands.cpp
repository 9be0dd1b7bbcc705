// "Print..." and "&Print key sheet": the print dialog, a preview, then the pages on a printer
// through the printing service or into a PDF file written whole.
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "link/MessageTable.h"
#include "printing/PdfFile.h"
#include "printing/PrintJobs.h"

#include <QPrinter>
#include <stdexcept>

namespace {

using TPaint = std::function<bool(QPagedPaintDevice &)>;

/// A printer the printing service refused or that failed the job; the text names the printer.
class EPrinterError : public std::runtime_error {
public:
    explicit EPrinterError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

QString PrinterName(const QPrinter &printer)
{
    return printer.printerName().isEmpty() ? QStringLiteral("(no printer)") : printer.printerName();
}

void PrintOn(QPrinter &printer, const TPaint &paint)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Drawn in memory and written whole, so a failure never leaves half a PDF.
        WritePdfFile(printer.outputFileName(), printer.pageLayout(), printer.resolution(), paint);
        return;
    }
    if (printer.printerName().isEmpty())
        throw EPrinterError(QStringLiteral("There is no default printer currently selected"));
    if (!paint(printer))
        throw EPrinterError(QStringLiteral("Printer selected is not valid: %1").arg(PrinterName(printer)));
    if (printer.printerState() == QPrinter::Error)
        throw EPrinterError(QStringLiteral("Printing on %1 failed").arg(PrinterName(printer)));
}

/// The print dialog, the preview, then the job; false when the operator cancelled.
bool ChooseAndPrint(QWidget *parent, QPrinter &printer, const TPaint &paint)
{
    if (!Dialogs().Print(parent, printer))
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        throw EPrinterError(QStringLiteral("No file name was given for the PDF"));
    if (!Dialogs().PrintPreview(parent, printer, paint))
        return false;
    PrintOn(printer, paint);
    return true;
}

} // namespace

QPrinter &TMainForm::Printer()
{
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

void TMainForm::PrintItemClick()
{
    ChooseAndPrint(this, Printer(),
                   [this](QPagedPaintDevice &device) { return PrintPLUList(device, *table); });
}

void TMainForm::PrintKeySheetItemClick()
{
    const QStringList names = KeySheetNames(*table);
    const std::optional<QFont> font = Dialogs().ChooseFont(this, KeySheetStartFont());
    if (!font)
        return;
    if (Dialogs().MessageBox(this, TMsgDlgType::Information, MsgText(Msg::PrintHint), MsgText(Msg::PrintMsg),
                             mbOK | mbCancel) != TModalResult::OK)
        return;
    // Turned before the print dialog and the preview, so both show the sheet as it prints.
    QPrinter &sheetPrinter = Printer();
    if (sheetPrinter.pageLayout().orientation() == QPageLayout::Portrait)
        sheetPrinter.setPageOrientation(QPageLayout::Landscape);
    const QFont chosen = *font;
    ChooseAndPrint(this, sheetPrinter, [names, chosen](QPagedPaintDevice &device) {
        return PrintKeySheet(device, names, chosen);
    });
}
