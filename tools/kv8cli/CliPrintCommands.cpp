// kv8cli print-list and key-sheet: the printed pages of a PLU file as a PDF, without windows,
// for scripted label runs. The PDF is written whole or not at all.

#include "plu/PLUFile.h"
#include "plu/PLUTable.h"
#include "plu/PriceOptions.h"
#include "printing/PdfFile.h"
#include "printing/PrintJobs.h"
#include "tools/kv8cli/CliSession.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace {

// Margins of the list's pages, where a printer cannot print; the key sheet's positions are
// measured from the page's corner, as from a printer's printable area.
constexpr double ListMarginMm = 10;

// The folder is checked first so that Init never sees a missing folder, and prices are loaded
// before the file is read so the pages show them in the folder's format; read errors name
// options.File through CliOnFile.
void LoadPLUFile(const TCliOptions &options, TPLUTable &table)
{
    if (!QFileInfo(options.Dir).isDir())
        throw ECliError(options.Dir + QStringLiteral(": no such folder"));
    Prices().Init(options.Dir); // prices show in the folder's price format
    CliOnFile(options.File, [&] { ReadPLUFile(options.File, table); });
}

// Starts from KeySheetStartFont and overrides only what was given; a bad value is an ECliUsage, so
// it is reported as a usage error rather than a file error.
QFont ChosenFont(const TCliOptions &options)
{
    QFont font = KeySheetStartFont();
    if (options.Has(QStringLiteral("--font"))) {
        const QString family = options.Value(QStringLiteral("--font"));
        if (!QFontDatabase::hasFamily(family))
            throw ECliUsage(QStringLiteral("--font: no font family \"%1\" is installed").arg(family));
        font.setFamily(family);
    }
    if (options.Has(QStringLiteral("--size"))) {
        bool ok = false;
        const int pixels = options.Value(QStringLiteral("--size")).toInt(&ok);
        // toInt fails on text such as "12px", and values outside 1 to 500 are refused, so "--size
        // 0" and "--size 501" both end here.
        if (!ok || pixels < 1 || pixels > 500)
            throw ECliUsage(QStringLiteral("--size: %1 is not a size of 1 to 500 pixels")
                                .arg(options.Value(QStringLiteral("--size"))));
        font.setPixelSize(pixels);
    }
    return font;
}

// The list uses portrait A4 with 10 mm margins on every side; the PDF path is the second argument,
// which exists because the registration demands exactly two, and it is echoed on out once written.
TCliExit PrintListCommand(const TCliOptions &options, std::FILE *out, std::FILE * /*err*/)
{
    TPLUTable table;
    LoadPLUFile(options, table);
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(ListMarginMm, ListMarginMm, ListMarginMm, ListMarginMm),
                             QPageLayout::Millimeter);
    WritePdfFile(options.Args.at(1), layout, PdfResolution,
                 [&](QPagedPaintDevice &device) { return PrintPLUList(device, table); });
    CliPrint(out, options.Args.at(1));
    return CliExitDone;
}

TCliExit KeySheetCommand(const TCliOptions &options, std::FILE *out, std::FILE * /*err*/)
{
    // The font is chosen before the file is read, so a bad --font or --size fails at once as a
    // usage error without loading anything.
    const QFont font = ChosenFont(options);
    TPLUTable table;
    LoadPLUFile(options, table);
    // Landscape A4 with no margins, so the sheet's coordinates start at the paper's corner.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(),
                             QPageLayout::Millimeter);
    WritePdfFile(options.Args.at(1), layout, PdfResolution, [&](QPagedPaintDevice &device) {
        return PrintKeySheet(device, KeySheetNames(table), font);
    });
    CliPrint(out, options.Args.at(1));
    return CliExitDone;
}

const TCliCommandRegistration printList{{
    .Name = QStringLiteral("print-list"),
    .Arguments = QStringLiteral("FILE.SLX OUT.pdf"),
    .MinArgs = 2,
    .MaxArgs = 2,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("print the PLU list of a PLU file to a PDF (A4)"),
    .Order = 40,
    .ManyPorts = false,
    .Run = PrintListCommand,
}};

const TCliCommandRegistration keySheet{{
    .Name = QStringLiteral("key-sheet"),
    .Arguments = QStringLiteral("FILE.SLX OUT.pdf"),
    .MinArgs = 2,
    .MaxArgs = 2,
    .Flags = {},
    .ValueOptions = {QStringLiteral("--font"), QStringLiteral("--size")},
    .Help = QStringLiteral("print the key sheet of a PLU file to a PDF (A4 landscape);\n"
                           "--font FAMILY and --size PX choose the font (default SimHei,\n"
                           "else an installed Chinese font, 11 px)"),
    .Order = 45,
    .ManyPorts = false,
    .Run = KeySheetCommand,
}};

} // namespace
