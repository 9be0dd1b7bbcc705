/*
 * Parses a CSV price list into checked PLU rows, or throws ECsvPriceListError listing the problems
 * found. The bytes are decoded as UTF-8 with any byte-order mark dropped. The text is then split
 * with a comma and, if that header lacks the four columns, again with a semicolon. Each non-blank
 * record after the header goes through CheckRow, which checks PLU, price, name and unit and notes
 * repeated PLUs in a map shared across records. Problems gather in one TProblems, and rows are
 * returned only when none was found.
 */
#include "plu/CsvPriceList.h"

#include "platform/GbkText.h"
#include "plu/CsvRecords.h"
#include "plu/PLUGridRules.h"
#include "plu/PLUText.h"
#include "plu/PriceOptions.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace {

// Beyond this many, problems are only counted and reported in one closing line.
constexpr int MaxProblems = 50;
constexpr int NameLength = 13;
// The price, scaled by its decimals, must fit in this. For example, with 2 decimals the largest is
// 167772.15.
constexpr double LargestScaleNumber = 16777215; // three bytes in the PLU image

// Indexes into TColumns and ColumnNames; ColumnCount is their size, not a column.
enum TColumn : std::uint8_t { ColPLU, ColPrice, ColName, ColUnit, ColumnCount };
using TColumns = std::array<qsizetype, ColumnCount>;

const std::array<QString, ColumnCount> &ColumnNames()
{
    static const std::array<QString, ColumnCount> names{QStringLiteral("plu"), QStringLiteral("price"),
                                                        QStringLiteral("name"), QStringLiteral("unit")};
    return names;
}

// A field's text as a problem quotes it: control characters as "?", a long text cut.
QString Shown(const QString &text)
{
    // A 50-character field shows as its first 40 characters followed by "...".
    constexpr qsizetype Longest = 40;
    QString shown = text.size() > Longest ? text.left(Longest) + QStringLiteral("...") : text;
    for (QChar &c : shown)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u'?';
    return shown;
}

// The problems found so far; the first MaxProblems are kept word for word.
class TProblems {
public:
    // Numbered entries and AddAll's ready-made texts share one limit and one overflow count.
    void Add(int line, const QString &text)
    {
        if (list.size() < MaxProblems)
            list << QStringLiteral("line %1: %2").arg(line).arg(text);
        else
            ++more;
    }
    void AddAll(const QStringList &texts)
    {
        for (const QString &text : texts) {
            if (list.size() < MaxProblems)
                list << text;
            else
                ++more;
        }
    }
    bool Any() const { return !list.isEmpty(); }
    // Throws even with an empty list, so each caller either adds a problem or checks Any first.
    [[noreturn]] void Throw() const
    {
        QStringList all = list;
        if (more > 0)
            all << QStringLiteral("... and %1 more problems").arg(more);
        throw ECsvPriceListError(all);
    }

private:
    QStringList list;
    int more = 0;
};

// The text of the bytes, without a byte-order mark; lines that are not UTF-8 are problems.
QString DecodeUtf8(QByteArray bytes, TProblems &problems)
{
    // Dropped so the mark does not become part of the first header name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder whole(QStringDecoder::Utf8);
    QString text = whole(bytes);
    // Only when the whole text fails is it decoded again line by line, to name each bad line. The
    // returned text is then empty, and the caller throws.
    if (!whole.hasError())
        return text;
    // Split on LF only, numbered from 1, so the numbers match the file's lines.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder line(QStringDecoder::Utf8);
        const QString decoded = line(lines[i]); // the decoder works only when its result is taken
        if (line.hasError())
            problems.Add(static_cast<int>(i + 1), QStringLiteral("not UTF-8 text"));
    }
    return {};
}

// Where each column is among the header fields; nothing when one is missing. A column named
// twice is a problem.
std::optional<TColumns> FindColumns(const QStringList &header, QStringList &duplicates)
{
    // -1 marks a column not found yet.
    TColumns columns;
    columns.fill(-1);
    // Names are trimmed and matched without regard to case, in any order, and other columns are
    // ignored. For example, "Name;PLU;Unit;Price" gives PLU 1, price 3, name 0, unit 2.
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed();
        for (size_t c = 0; c < ColumnCount; ++c) {
            if (name.compare(ColumnNames()[c], Qt::CaseInsensitive) != 0)
                continue;
            // The first occurrence is used; later ones are only reported.
            if (columns[c] >= 0)
                duplicates << QStringLiteral("line 1: column \"%1\" is named twice").arg(ColumnNames()[c]);
            else
                columns[c] = i;
        }
    }
    // Duplicates found while a column is missing are dropped by the caller, since it then tries
    // the next separator.
    if (std::any_of(columns.begin(), columns.end(), [](qsizetype index) { return index < 0; }))
        return std::nullopt;
    return columns;
}

// Records include the header at index 0; Columns holds each column's field index.
struct TSplitList {
    std::vector<TCsvRecord> Records;
    TColumns Columns{};
};

// Splits with the separator whose header names all four columns: comma first, then semicolon.
TSplitList SplitWithHeader(const QString &text, TProblems &problems)
{
    // Comma is tried first. For example, "plu;price;name;unit" splits by comma into one field,
    // misses the columns, and then succeeds with ";".
    for (QChar separator : {QChar(u','), QChar(u';')}) {
        QStringList splitProblems;
        QStringList duplicates;
        std::vector<TCsvRecord> records = SplitCsvRecords(text, separator, splitProblems);
        // No records means empty text, which no separator can help, so it goes straight to the
        // header problem.
        if (records.empty())
            break;
        if (std::optional<TColumns> columns = FindColumns(records.front().Fields, duplicates)) {
            problems.AddAll(duplicates);
            // Split problems of a separator that was not used are discarded with it.
            problems.AddAll(splitProblems);
            return {std::move(records), *columns};
        }
    }
    problems.Add(1, QStringLiteral("the header row must name the columns plu, price, name and unit, "
                                   "separated by commas or by semicolons"));
    // Throw never returns, so no return value is needed here.
    problems.Throw();
}

// A record of only blank or empty fields, such as ",,,", is skipped rather than reported.
bool IsBlankRecord(const TCsvRecord &record)
{
    return std::all_of(record.Fields.begin(), record.Fields.end(),
                       [](const QString &field) { return field.trimmed().isEmpty(); });
}

std::optional<int> ParsePLU(const QString &text)
{
    // One to four digits with no sign; the caller has already trimmed the field. For example,
    // "0042" gives 42, while "0" or a value above TPLUTable::RowCount fails.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int n = text.toInt();
    if (n < 1 || n > TPLUTable::RowCount)
        return std::nullopt;
    return n;
}

// The price of a field, or a problem text.
std::optional<double> ParseCsvPrice(const QString &text, QString &problem)
{
    // An optional whole part, then optionally a "." or "," and a fraction. Both parts empty, as in
    // "" or ".", is rejected.
    static const QRegularExpression number(QStringLiteral("^([0-9]*)(?:[.,]([0-9]*))?$"));
    const QRegularExpressionMatch match = number.match(text);
    const QString whole = match.captured(1);
    QString fraction = match.captured(2);
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) {
        problem = QStringLiteral("price \"%1\" is not a number").arg(Shown(text));
        return std::nullopt;
    }
    const double value = (whole + u'.' + fraction).toDouble();
    // Trailing zeros do not count as decimals, so "1.500" passes a limit of 1 decimal.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    const TIniOptions &options = Prices().Options;
    // A PriceDecimal outside 0..3 skips the decimal count here, while the scale below is still
    // clamped into that range.
    if (options.PriceDecimal >= 0 && options.PriceDecimal <= 3 && fraction.size() > options.PriceDecimal) {
        problem = QStringLiteral("price %1 has more than %2 decimals")
                      .arg(Shown(text), QString::number(options.PriceDecimal));
        return std::nullopt;
    }
    const int scale = std::clamp(options.PriceDecimal, 0, 3);
    // The value must be finite, at most PriceMax, and fit three bytes once scaled. For example,
    // with 2 decimals 200000 scales to 20000000, which exceeds 16777215.
    if (!std::isfinite(value) || value > options.PriceMax ||
        std::round(value * std::pow(10.0, scale)) > LargestScaleNumber) {
        problem =
            QStringLiteral("price %1 does not fit (%2)").arg(Shown(text), TPLUGridRules::RangeMessage());
        return std::nullopt;
    }
    return value;
}

// The first character of name that GBK cannot hold, or nothing.
std::optional<QString> NotInGbk(const QString &name)
{
    // The whole name's round trip through GBK is tried first; only if it changes is each code
    // point tried alone.
    if (GbkText::Decode(GbkText::Encode(name)) == name)
        return std::nullopt;
    for (char32_t c : name.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (GbkText::Decode(GbkText::Encode(one)) != one)
            return one;
    }
    // When the whole name fails the round trip but no single character does, the whole name is
    // returned.
    return name;
}

QString NameProblem(const QString &name)
{
    // Only the first problem found is reported, checked in this order: control characters, GBK,
    // length.
    for (QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("name \"%1\" holds a control character").arg(Shown(name));
    if (std::optional<QString> bad = NotInGbk(name))
        return QStringLiteral("name \"%1\" holds \"%2\", which GBK cannot hold").arg(Shown(name), *bad);
    // Length counts UTF-16 code units.
    if (name.size() > NameLength)
        return QStringLiteral("name \"%1\" is longer than %2 characters")
            .arg(Shown(name), QString::number(NameLength));
    return {};
}

// Checks one record; problems are added, and a row is returned only when it is whole.
std::optional<TCsvPriceRow> CheckRow(const TCsvRecord &record, const TColumns &columns,
                                     std::map<int, int> &plusSeen, TProblems &problems)
{
    // An index past the end of the record gives an empty field through QList::value, which then
    // fails its own check below.
    auto field = [&](TColumn c) { return record.Fields.value(columns[c]).trimmed(); };
    // Every field is checked even after a failure, so one record can add several problems.
    bool good = true;
    auto fail = [&](const QString &text) {
        problems.Add(record.Line, text);
        good = false;
    };
    TCsvPriceRow row;
    if (std::optional<int> plu = ParsePLU(field(ColPLU))) {
        row.PLU = *plu;
        // The map keeps the line of each PLU's first use; a repeat leaves it in place and quotes
        // it.
        if (auto [seen, fresh] = plusSeen.emplace(*plu, record.Line); !fresh)
            fail(QStringLiteral("PLU %1 is given twice (first on line %2)").arg(*plu).arg(seen->second));
    } else {
        fail(QStringLiteral("PLU \"%1\" is not a number from 1 to %2")
                 .arg(Shown(field(ColPLU)), QString::number(TPLUTable::RowCount)));
    }
    QString problem;
    if (std::optional<double> price = ParseCsvPrice(field(ColPrice), problem))
        row.Price = *price;
    else
        fail(problem);
    row.Name = TrimBlanks(record.Fields.value(columns[ColName]));
    if (QString nameProblem = NameProblem(row.Name); !nameProblem.isEmpty())
        fail(nameProblem);
    // A negative index means the unit name is not known.
    row.UnitIndex = TPLUTable::FindUnit(field(ColUnit));
    if (row.UnitIndex < 0)
        fail(QStringLiteral("unit \"%1\" is not one of %2")
                 .arg(Shown(field(ColUnit)), TPLUTable::UnitNames().join(QStringLiteral(", "))));
    return good ? std::optional<TCsvPriceRow>(row) : std::nullopt;
}

} // namespace

// The message joins all problems with line feeds; the list itself is kept as well.
ECsvPriceListError::ECsvPriceListError(const QStringList &problems)
    : std::runtime_error(problems.join(u'\n').toStdString()), problems(problems)
{
}

bool IsCsvFileName(const QString &path)
{
    // The suffix compares without regard to case, so "prices.CSV" counts.
    return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
}

std::vector<TCsvPriceRow> ParseCsvPriceList(const QByteArray &bytes)
{
    TProblems problems;
    const QString text = DecodeUtf8(bytes, problems);
    // Encoding problems stop the parse before any splitting.
    if (problems.Any())
        problems.Throw();
    const TSplitList list = SplitWithHeader(text, problems);
    std::vector<TCsvPriceRow> rows;
    std::map<int, int> plusSeen; // PLU -> line
    // Index 0 is the header. Line numbers come from the split, so skipping blank records leaves
    // later numbers correct.
    for (size_t i = 1; i < list.Records.size(); ++i) {
        const TCsvRecord &record = list.Records[i];
        if (IsBlankRecord(record))
            continue;
        if (std::optional<TCsvPriceRow> row = CheckRow(record, list.Columns, plusSeen, problems))
            rows.push_back(*row);
    }
    // Every record is checked before throwing, so the error lists every bad row up to the limit,
    // not just the first.
    if (problems.Any())
        problems.Throw();
    return rows;
}
