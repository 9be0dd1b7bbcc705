#pragma once
// The records of a CSV text as RFC 4180 has them, with the line each one starts on, so that a
// price list can name the line of every problem.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

/// One record: its fields, unquoted, and the line it starts on (the first line is 1).
struct TCsvRecord {
    int Line = 0;
    QStringList Fields;
};

/// Splits text into records. Fields are separated by separator and records by CR LF, LF or a
/// lone CR. A field that starts with a double quote (blanks before it are dropped) runs to the
/// next lone quote and may hold separators, line breaks and doubled quotes ("" for one quote);
/// blanks after its closing quote are dropped. A quote inside an unquoted field is kept as text.
/// Every line break starts a record, an empty line too (one empty field). Problems are appended
/// to problems as "line N: ...": text after a closing quote (kept in the field), and a quoted
/// field that is never closed (it runs to the end of the text).
std::vector<TCsvRecord> SplitCsvRecords(QStringView text, QChar separator, QStringList &problems);
