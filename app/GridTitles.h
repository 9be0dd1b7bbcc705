#pragma once
// The column titles of the two grids, process-wide; the language file may replace them and the
// grids read them whenever they draw their header.

#include <QString>
#include <array>

using TGridTitles = std::array<QString, 4>;

/// "No.", "Unit Price", "PLU Name", "Unit" until a language file replaces them.
TGridTitles &PLUGridTitles();
/// "No.", "Unit Price", "Weight", "Total Price" until a language file replaces them.
TGridTitles &LiveGridTitles();
/// Restores the built-in titles of both tables (for tests).
void ResetGridTitles();
