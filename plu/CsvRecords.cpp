/*
 * Splits a CSV text into records in a single pass that keeps the record, the field and the line
 * number being built in one TCsvSplitter object. Run hands each character to QuotedChar or
 * PlainChar, depending on whether a quote is open. Each of them returns the index of the last
 * character it consumed, so a doubled quote or a CR LF pair is skipped as one step. Problems are
 * appended to the caller's list as the text is read, and every record keeps the line it started
 * on.
 */
#include "plu/CsvRecords.h"

#include <algorithm>

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// One pass over the text; holds the record and field being built.
class TCsvSplitter {
public:
    TCsvSplitter(QStringView text, QChar separator, QStringList &problems)
        : text(text), separator(separator), problems(problems)
    {
    }

    std::vector<TCsvRecord> Run()
    {
        record.Line = 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The returned index is the last character consumed, so the loop's ++i moves past a
            // two-character pair such as "" or CR LF.
            if (inQuotes)
                i = QuotedChar(i);
            else
                i = PlainChar(i);
        }
        // The problem names the line where the quote opened, which can be far above the end of the
        // text.
        if (inQuotes)
            problems << QStringLiteral("line %1: a quoted field is not closed").arg(quoteLine);
        // A text that ends with a line break leaves nothing pending, so no empty record is added:
        // "a\n" gives one record. A lone "" at the end still gives a record with one empty field,
        // because fieldQuoted is set.
        if (!field.isEmpty() || !record.Fields.isEmpty() || fieldQuoted)
            EndRecord();
        return std::move(records);
    }

private:
    // Past the end of the text this gives a null QChar, which matches neither a quote nor LF.
    QChar Next(qsizetype i) const { return i + 1 < text.size() ? text[i + 1] : QChar(); }

    // A character inside quotes; returns the index of the last character consumed.
    qsizetype QuotedChar(qsizetype i)
    {
        const QChar c = text[i];
        if (c == u'"') {
            // A doubled quote stands for one quote and uses up both characters. A single quote
            // closes the field, but fieldQuoted stays set so that later text can be reported.
            if (Next(i) == u'"') {
                field += u'"';
                return i + 1;
            }
            inQuotes = false;
            return i;
        }
        // Line breaks inside quotes still count lines, so later records name the right line. For
        // CR LF only the LF counts, so the pair is counted once.
        if (c == u'\n' || (c == u'\r' && Next(i) != u'\n'))
            ++line;
        field += c;
        return i;
    }

    qsizetype PlainChar(qsizetype i)
    {
        const QChar c = text[i];
        if (c == separator) {
            EndField();
        } else if (c == u'\r' || c == u'\n') {
            EndRecord();
            ++line;
            record.Line = line;
            if (c == u'\r' && Next(i) == u'\n')
                return i + 1;
        } else if (fieldQuoted) {
            if (!IsBlank(c) && !strayReported) {
                problems << QStringLiteral("line %1: text after the closing quote of a field").arg(line);
                strayReported = true;
            }
            if (!IsBlank(c))
                field += c;
        } else if (c == u'"' && IsAllBlank(field)) {
            field.clear();
            inQuotes = fieldQuoted = true;
            quoteLine = line;
        } else {
            field += c;
        }
        return i;
    }

    static bool IsAllBlank(const QString &s) { return std::all_of(s.begin(), s.end(), IsBlank); }

    void EndField()
    {
        // Every field and record boundary passes through here, so the per-field flags are reset
        // for the next field.
        record.Fields << field;
        field.clear();
        fieldQuoted = strayReported = false;
    }

    void EndRecord()
    {
        EndField();
        records.push_back(std::move(record));
        record = TCsvRecord{};
    }

    QStringView text;
    QChar separator;
    QStringList &problems;
    std::vector<TCsvRecord> records;
    TCsvRecord record;
    QString field;
    // This is the line being read now, while quoteLine holds the line of the quote that is still
    // open.
    int line = 1;
    int quoteLine = 0;
    bool inQuotes = false;
    bool fieldQuoted = false;   // the current field was quoted and its quote is closed or open
    bool strayReported = false; // text after this field's closing quote was reported
};

} // namespace

std::vector<TCsvRecord> SplitCsvRecords(QStringView text, QChar separator, QStringList &problems)
{
    return TCsvSplitter(text, separator, problems).Run();
}
