#pragma once
// The printed PLU list: one line per PLU row 1 to 70 (price right-aligned to 8 characters, two
// spaces, the trimmed name left-aligned to 13, two spaces, the unit), printed as on a text
// device: each line at the left margin below the last, a new page when a line no longer fits.

#include "plu/PLUTable.h"

#include <QFont>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;

/// Columns text takes in a fixed-pitch printout: a wide (CJK) character takes two, as it takes
/// two bytes in the GBK text the list was designed for.
int DisplayWidth(const QString &text);

/// The 70 lines of the list from the grid texts as they stand; the name is padded to 13 columns
/// of DisplayWidth, so Chinese names keep the units in line. A text longer than its width is not
/// cut, so a long name pushes the unit further right.
QStringList PLUListLines(const TPLUTable &table);

/// Courier New when installed, else the system's fixed-pitch font (else any installed one).
QString FixedPitchFamily();

/// FixedPitchFamily, bold, 13 pixels high at 96 dots per inch, scaled to dpiY.
QFont PLUListFont(int dpiY);

/// Draws one line of the list with its baseline at y = baseline, every character on the column
/// grid of the painter's fixed-pitch font (a wide character on two columns), whatever width the
/// font that really draws it gives.
void DrawColumnLine(QPainter &painter, int baseline, const QString &line);

/// Draws lines on the pages of device through painter (already begun on it), starting at the
/// top of the current page; a line that would pass the page's bottom begins a new page.
/// Returns the number of pages used.
int DrawTextLines(QPainter &painter, QPagedPaintDevice &device, const QStringList &lines);
