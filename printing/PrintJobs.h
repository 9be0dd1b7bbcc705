#pragma once
// The two printouts as whole jobs on any paged device (a printer, a PDF writer, a preview):
// the PLU list and the key sheet. Each begins and ends its own painter on the device.

#include "plu/PLUTable.h"

#include <QFont>
#include <QStringList>

class QPagedPaintDevice;

/// The PLU list's 70 lines in the list font, paged. False when no painter can begin on device.
bool PrintPLUList(QPagedPaintDevice &device, const TPLUTable &table);

/// The names of column 2 (PLU name) of rows 1 to 70, unchanged.
QStringList KeySheetNames(const TPLUTable &table);

/// The font the key sheet's font dialog starts from: SimHei ("黑体") at 11 pixels, or when it is
/// not installed a font that has simplified Chinese (else the default font) at that size.
QFont KeySheetStartFont();

/// font as it is drawn on a device of dpiY: a size in pixels (as chosen on a 96-dpi screen) is
/// scaled to the device; a size in points needs nothing.
QFont DeviceFont(const QFont &font, int dpiY);

/// PrintKeySheet: turns a portrait device to landscape (it stays so for later jobs) and draws
/// the one page of keys with font. False when no painter can begin on device.
bool PrintKeySheet(QPagedPaintDevice &device, const QStringList &names, const QFont &font);
