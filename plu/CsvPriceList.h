#pragma once
// CSV price lists, as tills and stock programs export them: UTF-8 text (a byte-order mark is
// allowed), a header row naming the columns plu, price, name and unit in any order (case does
// not matter, other columns are ignored), comma or semicolon separated as the header shows,
// fields quoted as RFC 4180 has them, "." or "," as the decimal separator of a price.
//
// A list is checked whole before the table changes: every problem is reported with its line
// (the header is line 1) and nothing is imported.

#include "plu/PLUTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

/// One checked row: the PLU (1..70), its price (fits the current price mode), its name
/// (at most 13 characters GBK can hold, blanks at the ends removed) and its unit index.
struct TCsvPriceRow {
    int PLU = 0;
    double Price = 0;
    QString Name;
    int UnitIndex = 0;
};

/// A price list with problems; Problems() holds one "line N: ..." text per problem.
class ECsvPriceListError : public std::runtime_error {
public:
    explicit ECsvPriceListError(const QStringList &problems);
    const QStringList &Problems() const { return problems; }
    /// The problems, one per line.
    QString Text() const { return QString::fromUtf8(what()); }

private:
    QStringList problems;
};

/// True for a file name that ends in ".csv" (any case): such a file is a price list.
bool IsCsvFileName(const QString &path);

/// Checks a whole price list against the current price mode and returns its rows in file order.
/// Throws ECsvPriceListError naming every problem (at most the first 50, then how many more).
std::vector<TCsvPriceRow> ParseCsvPriceList(const QByteArray &bytes);

/// Reads and checks the price list in a file. Throws EInOutError when it cannot be read and
/// ECsvPriceListError when it is not a good price list (also for a file above 4 MiB).
std::vector<TCsvPriceRow> ReadCsvPriceList(const QString &path);

/// Puts checked rows into the table: price in the current format (both grids), name, unit index
/// and unit text. PLUs without a row are left as they are; TableModified is not changed.
void ApplyCsvPriceList(const std::vector<TCsvPriceRow> &rows, TPLUTable &table);

/// "Import CSV...": the rows of the file go into the table, which then counts as modified;
/// other PLUs keep what they hold. On any error the table is unchanged.
void ImportCsvPriceList(const QString &path, TPLUTable &table);

/// A price list as the table to download: PLUs the file does not name are cleared as by
/// ClearTable, as a short PLU file leaves them. On any error the table is unchanged.
void ReadCsvPriceTable(const QString &path, TPLUTable &table);

/// The 70 rows of the table as a price list: header "plu,price,name,unit", then one row per PLU
/// with the price as shown (decimal separator "."), the name without blanks at its ends (control
/// characters inside become spaces) and the unit text; CR LF line ends, UTF-8 without a
/// byte-order mark. Fields holding a comma, semicolon or quote are quoted.
QByteArray CsvPriceListText(const TPLUTable &table);

/// Writes CsvPriceListText to path as a whole (temporary file, then rename); EInOutError when
/// it cannot be written. The table and its file state are not changed.
void WriteCsvPriceList(const QString &path, const TPLUTable &table);
