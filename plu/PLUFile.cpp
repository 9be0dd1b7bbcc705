/*
 * Moves PLU files between disk and TPLUTable. Reading gets a bounded run of raw bytes
 * (ReadLeadingLines) and decodes them as GBK. PLULines then splits on any line break and keeps at
 * most RowCount lines, and LoadLines parses them into TPLUInfo entries and swaps them into the
 * table inside one Batch, ending with ShowLoadedTable formatting each entry into the grid cells.
 * The strict reader checks every line with LineFault before anything is loaded, so a faulty file
 * leaves the table untouched. Writing flattens and pads each row's cells and replaces the file
 * whole, clearing TableModified only after the write returns.
 */
#include "plu/PLUFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/GbkText.h"
#include "platform/IniFile.h"
#include "plu/PLUText.h"
#include "plu/PriceOptions.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int PriceWidth = 8;
constexpr int NameWidth = 13;
// Only used with 0 price decimals: a rounded price above this is shown as "0" when a file is
// loaded.
constexpr double LargestScalePrice = 9999999;

// Enough of the file for its first 70 lines: reading stops after the 71st line break, or at a
// size no PLU file reaches, so that a huge file or a device never hangs the open. EInOutError
// with the text for errno of the failing call.
QByteArray ReadLeadingLines(const QString &path)
{
    // A cap of 16 MiB, so that a file with too few line breaks still ends the read.
    constexpr qsizetype MaxBytes = qsizetype{16} * 1024 * 1024;
    qsizetype lineFeeds = 0;
    qsizetype returns = 0;
    // Non-blocking, so that opening a FIFO without a writer cannot hang; then only a regular
    // file is read.
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw EInOutError::FromErrno(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A directory reports EISDIR; any other non-regular file reports EACCES, and so does a
        // failed fstat, since info is then all zero and S_ISDIR is false.
        const int err = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
        ::close(fd);
        throw EInOutError::FromErrno(err);
    }
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            throw EInOutError::FromErrno(err);
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
        // LF and CR are counted separately so that files using CR alone also stop early. With
        // RowCount 70, the 71st break of either kind ends the loop. The chunk may carry bytes past
        // that break, which PLULines discards.
        lineFeeds += std::count(chunk, chunk + n, '\n');
        returns += std::count(chunk, chunk + n, '\r');
        if (lineFeeds > TPLUTable::RowCount || returns > TPLUTable::RowCount || bytes.size() >= MaxBytes)
            break;
    }
    ::close(fd);
    return bytes;
}

// Each break character is swapped for one space, so the text keeps its length and PadLeft/PadRight
// give the same widths. Tabs are kept only for the unit because it is the last field: on reading,
// everything after the second TAB is unit text.
QString OneLine(QString text, bool keepTabs)
{
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\n' || (!keepTabs && c == u'\t'))
            c = u' ';
    }
    return text;
}

bool IsBlank(const QString &text)
{
    return TrimBlanks(text).isEmpty();
}

// Example: "   12.50\tApple        \tkg" gives Price 12.5, PLUName "Apple        " with its
// padding (stripped later by ShowLoadedTable), UnitText "kg" and UnitIndex 0. A line without a TAB
// is all name and its price stays at TPLUInfo's default. A price that fails ParseFilePrice becomes
// 0.
TPLUInfo ParseLine(const QString &line, int defaultUnitIndex)
{
    TPLUInfo info;
    info.UnitIndex = defaultUnitIndex;
    QString rest = line;
    if (qsizetype tab = rest.indexOf(u'\t'); tab >= 0) {
        if (!ParseFilePrice(rest.left(tab), info.Price))
            info.Price = 0;
        rest = rest.mid(tab + 1);
    }
    QString unit;
    if (qsizetype tab = rest.indexOf(u'\t'); tab >= 0) {
        info.PLUName = rest.left(tab);
        unit = rest.mid(tab + 1);
    } else {
        info.PLUName = rest;
    }
    if (!IsBlank(unit)) {
        info.UnitText = unit;
        info.UnitIndex = TPLUTable::FindUnit(unit);
    }
    return info;
}

// Only spaces are stripped. A trailing tab or other blank stays in the name.
QString WithoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

QString LoadedPriceText(double price)
{
    const PriceSettings &prices = Prices();
    if (prices.Options.PriceDecimal == 0) {
        // RoundHalfEven is applied before the comparison, so 9999999.5 rounds to 10000000 and is
        // shown as "0", while 2.5 becomes 2. With 0 decimals, PriceMax is not checked here.
        double whole = PriceSettings::RoundHalfEven(price);
        return whole > LargestScalePrice ? QStringLiteral("0") : prices.FormatPrice(whole);
    }
    return price > prices.Options.PriceMax ? prices.ZeroPrice() : prices.FormatPrice(price);
}

} // namespace

void WritePLUFile(const QString &path, TPLUTable &table)
{
    QString text;
    for (int row = 1; row <= TPLUTable::RowCount; ++row) {
        // The price cell is written as it stands, without re-formatting, then padded on the left
        // to 8 characters.
        text += PadLeft(OneLine(table.Cell(TPLUTable::PriceCol, row), false), PriceWidth);
        text += u'\t';
        text += PadRight(OneLine(TrimBlanks(table.Cell(TPLUTable::NameCol, row)), false), NameWidth);
        text += u'\t';
        text += OneLine(table.Cell(TPLUTable::UnitCol, row), true);
        text += QStringLiteral("\r\n");
    }
    // If the encode or the write throws, the next line is not reached, so TableModified stays set
    // and the save can be retried.
    AtomicFile::Write(path, GbkText::Encode(text));
    table.TableModified = false;
}

namespace {

QStringList PLULines(const QString &path)
{
    const QString text = GbkText::Decode(ReadLeadingLines(path));
    // "\r\n" comes first in the alternation, so a CRLF pair counts as one break rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // Example: "a\r\nb\r\n" splits into "a", "b", "", and the last is dropped. An empty file gives
    // a single empty string, which becomes no lines at all; the strict reader then reports "no PLU
    // lines".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break after the last line starts no new one
    // ReadLeadingLines can return a few lines past the limit, because it stops reading only after
    // a whole chunk.
    if (lines.size() > TPLUTable::RowCount)
        lines.resize(TPLUTable::RowCount);
    return lines;
}

void LoadLines(const QString &path, const QStringList &lines, TPLUTable &table)
{
    // A fresh set of entries, swapped in only once the whole file has been read.
    std::array<TPLUInfo, TPLUTable::RowCount> entries;
    // Rows beyond the file's last line keep this price 0, empty name and the table's default unit
    // index.
    entries.fill(TPLUInfo{0, {}, table.DefaultUnitIndex, {}});
    for (qsizetype k = 0; k < lines.size() && k < TPLUTable::RowCount; ++k)
        entries[static_cast<size_t>(k)] = ParseLine(lines.at(k), table.DefaultUnitIndex);

    // All cell updates run in one batch. CellChanged is not emitted per cell, and the outermost
    // EndBatch emits a single TableReset.
    table.Batch([&] {
        // ClearTable also empties CurrentFileName, so the name is set again only after it.
        table.ClearTable();
        for (int n = 1; n <= TPLUTable::RowCount; ++n)
            table.PLUTable(n) = entries[static_cast<size_t>(n - 1)];
        table.CurrentFileName = QFileInfo(path).absoluteFilePath();
        ShowLoadedTable(table);
        table.TableModified = false;
    });
}

bool AboveLargest(double price)
{
    const TIniOptions &options = Prices().Options;
    // With no decimals the price is rounded first, as the grid shows it.
    const double shown = options.PriceDecimal == 0 ? PriceSettings::RoundHalfEven(price) : price;
    return shown > options.PriceMax;
}

QString LineFault(const QString &line)
{
    // The checks run in order: missing TAB, then not a number, then above PriceMax. An empty
    // return means the line is acceptable. Example: "abc\tName" gives: price "abc" is not a
    // number.
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0)
        return QStringLiteral("no TAB after the price");
    const QString text = TrimBlanks(line.left(tab));
    double price = 0;
    if (!ParseFilePrice(text, price))
        return QStringLiteral("price \"%1\" is not a number").arg(text);
    // A price is measured as the grid would show it, so with 0 decimals 99.4 counts as 99.
    if (AboveLargest(price))
        return QStringLiteral("price %1 is above \"Price Max\" %2")
            .arg(text, TIniFile::FloatToText(Prices().Options.PriceMax));
    return {};
}

} // namespace

void ReadPLUFile(const QString &path, TPLUTable &table)
{
    // PLULines runs before LoadLines, so a read error thrown there leaves the table and
    // CurrentFileName unchanged.
    LoadLines(path, PLULines(path), table);
}

int ReadPLUFileStrict(const QString &path, TPLUTable &table)
{
    const QStringList lines = PLULines(path);
    if (lines.isEmpty())
        throw EPLUFileContent(QStringLiteral("no PLU lines"));
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (const QString fault = LineFault(lines.at(k)); !fault.isEmpty())
            throw EPLUFileContent(QStringLiteral("line %1: %2").arg(k + 1).arg(fault));
    LoadLines(path, lines, table);
    return static_cast<int>(lines.size());
}

bool ParseFilePrice(const QString &text, double &value)
{
    QString number = text.trimmed();
    // A comma becomes a dot, so "12,5" parses as 12.5. Combined with RejectGroupSeparator,
    // "1,234.5" becomes "1.234.5" and is rejected.
    number.replace(u',', u'.');
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(number, &ok);
    // Infinities and NaN are rejected even when the parser reports success.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

void ShowLoadedTable(TPLUTable &table)
{
    table.Batch([&] {
        const QString zero = Prices().ZeroPrice();
        for (int n = 1; n <= TPLUTable::RowCount; ++n) {
            // SetPrice writes both the raw price and the grid cell.
            table.SetPrice(n, zero);
            table.SetCell(TPLUTable::NameCol, n, QString());
            table.SetCell(TPLUTable::UnitCol, n, QString());
        }
        for (int n = 1; n <= TPLUTable::RowCount; ++n) {
            const TPLUInfo &info = table.PLUTable(n);
            // LoadedPriceText applies the rounding and range rules, so an out-of-range stored
            // price shows as "0" or the zero price.
            table.SetPrice(n, LoadedPriceText(info.Price));
            // The padding a saved file gives every name is no part of it: left in the grid, a
            // loaded empty name would be 13 blanks that refuse every typed character.
            table.SetCell(TPLUTable::NameCol, n, WithoutTrailingBlanks(info.PLUName));
            table.SetCell(TPLUTable::UnitCol, n, info.UnitText);
        }
    });
}
