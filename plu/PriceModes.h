#pragma once
// The six price decimal modes. Each fixes the decimals, the scale's 4-bit price decimal code,
// the largest price (9999999 on the scale in every mode), the longest entry and the format.
// A mode is chosen from the price-decimal menu (re-formatting the grid) or adopted from the
// scale's code by an upload or the sale report (no re-formatting).

#include "plu/PLUTable.h"

#include <array>
#include <cstdint>
#include <functional>

struct TPriceMode {
    const char *MenuItem; // menu item name, e.g. "Pricedecimal21"
    const char *Caption;  // e.g. "Price decimal (2+Yes)"
    const char *Handler;  // e.g. "Pricedecimal21Click"
    std::int32_t PriceDecimal;
    std::uint8_t PriceDot; // the scale's code
    double PriceMax;
    std::int32_t PriceLength;
    const char *PriceFormat;
};

/// The modes in menu order: (0), (1), (2+No), (2+Yes), (3+NO), (3+Yes).
const std::array<TPriceMode, 6> &PriceModes();
/// Index of each mode in PriceModes().
enum TPriceModeIndex { pmDecimal0, pmDecimal1, pmDecimal2No, pmDecimal2Yes, pmDecimal3No, pmDecimal3Yes };

/// The mode whose code equals the low four bits of code, or nullptr.
const TPriceMode *FindPriceMode(std::uint8_t code);

/// Sets PriceDecimal, PriceLength, PriceMax, PriceDot and PriceFormat in memory.
void ApplyPriceMode(const TPriceMode &mode);

/// The menu choice: ApplyPriceMode, SavePriceOptions, then ReformatPrices. When config.ini
/// cannot be written, EIniFileException propagates with the settings in memory already changed
/// and no re-formatting done.
void SetPriceMode(const TPriceMode &mode, TPLUTable &table, const std::function<void()> &beep = {});

/// Re-formats StringGrid1's prices of rows 1..70 from StringGrid3 (not a number counts as 0).
/// At the first price above PriceMax: beep, that row shows zero in the current format, and the
/// pass stops (later rows keep their texts). Returns false when it stopped so. StringGrid3,
/// PLUTable and TableModified are not changed.
bool ReformatPrices(TPLUTable &table, const std::function<void()> &beep = {});

/// Adopts the mode of a scale's price decimal code (its low four bits): ApplyPriceMode and
/// SavePriceOptions, no re-formatting. An unknown code changes nothing and returns false.
/// EIniFileException propagates as for SetPriceMode.
bool AdoptPriceCode(std::uint8_t code);
