#pragma once
// A PLU as a backup file shows it: "12.50 kg". The price is the scale's 24-bit integer written with
// the decimals of the backup's price decimal code (none for a code no price mode has); the unit is
// "kg" for code 0, "Pzs" for code 7 and the code itself for any other.

#include "backup/ScaleBackup.h"

#include <QString>

namespace BackupPLUValue {

/// The decimals a price decimal byte gives prices: those of the mode with its low four bits'
/// code, else 0.
int Decimals(std::uint8_t priceDecimalByte);

/// "12.50 kg" for image 00 00 04 E2 with 2 decimals.
QString Format(const TScaleBackup::TPLUImage &image, int decimals);

/// Parses a value Format wrote, also with "," as the separator, fewer decimals than given, and
/// the unit names in any case. False with why (for the operator) when it cannot be held.
bool Parse(const QString &text, int decimals, TScaleBackup::TPLUImage &image, QString &why);

} // namespace BackupPLUValue
