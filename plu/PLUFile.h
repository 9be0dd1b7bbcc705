#pragma once
// PLU files (*.SLX): 70 lines, one per PLU, of price, name and unit separated by TAB, each line
// ending with CR LF, GBK text. File errors raise EInOutError with the operator's text.

#include "plu/PLUTable.h"

#include <QString>
#include <stdexcept>

/// A PLU file whose prices cannot be sent unattended; the message names the line and the fault.
class EPLUFileContent : public std::runtime_error {
public:
    explicit EPLUFileContent(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Text() const { return QString::fromUtf8(what()); }
};

/// Writes rows 1..70 of StringGrid1: the price PadLeft to 8, TAB, the name without blanks and
/// control characters at its ends PadRight to 13, TAB, the unit text, CR LF. Line breaks inside
/// a field, and TABs inside price or name, are written as spaces so that every PLU stays on its
/// own line and in its own field. The file is replaced as a whole (temporary file, then rename),
/// so a failed save leaves the previous file intact. TableModified is cleared only on success.
void WritePLUFile(const QString &path, TPLUTable &table);

/// Reads a PLU file into the table: up to 70 lines fill PLUs 1..70 (later lines are ignored,
/// missing ones keep ClearTable's entries); price before the first TAB (ParseFilePrice; 0 when
/// not a number or
/// when the line has no TAB, which then is all name), name up to the next TAB, the rest the
/// unit (matched against UnitNames without regard to case, -1 when none; a blank unit keeps
/// ClearTable's). On success the table is cleared and filled (ClearTable is part of this: the
/// caller does not clear first), CurrentFileName is the full path, ShowLoadedTable runs and
/// TableModified is false. A file that cannot be read, or is no regular file (a FIFO or a
/// device, which could block the open), raises EInOutError and leaves the table and
/// CurrentFileName as they were.
void ReadPLUFile(const QString &path, TPLUTable &table);

/// ReadPLUFile for a download nobody watches: a line without a TAB, a price that is not a number
/// and a price above PriceMax (all shown as 0 by the window) raise EPLUFileContent naming the
/// first such line, as does a file without any line; nothing is loaded then. Returns the number
/// of PLU lines read (1..70); PLUs after them stay as ClearTable left them.
int ReadPLUFileStrict(const QString &path, TPLUTable &table);

/// A price from a file: "." or "," as the decimal separator whatever the locale, no grouping,
/// blanks around it allowed, a finite number. value is unchanged when false.
bool ParseFilePrice(const QString &text, double &value);

/// Shows the PLUTable entries in the grids: each price in the current format in both grids
/// (with 0 decimals rounded half to even and "0" above 9999999; otherwise the zero price above
/// PriceMax), the name without the blanks that pad it, the unit text.
void ShowLoadedTable(TPLUTable &table);
