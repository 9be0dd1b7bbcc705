/*
 * Holds the six price decimal modes and moves one of them into the process-wide price settings.
 * SetPriceMode saves the mode and also re-formats the visible prices; AdoptPriceCode only saves
 * it. FindPriceMode maps a scale code to a mode, and ApplyPriceMode copies the mode's five values
 * into Prices().
 */
#include "plu/PriceModes.h"

#include "plu/PriceOptions.h"

const std::array<TPriceMode, 6> &PriceModes()
{
    // The order must match TPriceModeIndex; every PriceDot here is distinct, so FindPriceMode
    // never has two candidates.
    static const std::array<TPriceMode, 6> modes{{
        {"Pricedecimal11", "Price decimal (0)", "Pricedecimal11Click", 0, 0, 9999999, 7, "%d"},
        {"Pricedecimal01", "Price decimal (1)", "Pricedecimal01Click", 1, 9, 999999.9, 8, "%.1f"},
        {"Pricedecimal2No1", "Price decimal (2+No)", "Pricedecimal2No1Click", 2, 11, 99999.99, 8, "%.2f"},
        {"Pricedecimal21", "Price decimal (2+Yes)", "Pricedecimal21Click", 2, 3, 99999.99, 8, "%.2f"},
        {"Pricedecimal3NO1", "Price decimal (3+NO)", "Pricedecimal02Click", 3, 15, 9999.999, 8, "%.3f"},
        {"Pricedecimal3Yes1", "Price decimal (3+Yes)", "Pricedecimal3Yes1Click", 3, 7, 9999.999, 8, "%.3f"},
    }};
    return modes;
}

const TPriceMode *FindPriceMode(std::uint8_t code)
{
    for (const TPriceMode &mode : PriceModes()) {
        // Only the low four bits are compared: code 0x13 gives 3, which selects the (2+Yes) mode.
        if (mode.PriceDot == (code & 0x0F))
            return &mode;
    }
    return nullptr;
}

void ApplyPriceMode(const TPriceMode &mode)
{
    PriceSettings &prices = Prices();
    prices.Options.PriceDecimal = mode.PriceDecimal;
    prices.Options.PriceLength = mode.PriceLength;
    prices.Options.PriceMax = mode.PriceMax;
    prices.Options.PriceDot = mode.PriceDot;
    prices.PriceFormat = QString::fromLatin1(mode.PriceFormat);
}

void SetPriceMode(const TPriceMode &mode, TPLUTable &table, const std::function<void()> &beep)
{
    ApplyPriceMode(mode);
    Prices().SavePriceOptions();
    ReformatPrices(table, beep);
}

bool ReformatPrices(TPLUTable &table, const std::function<void()> &beep)
{
    const PriceSettings &prices = Prices();
    for (int row = 1; row <= TPLUTable::RowCount; ++row) {
        double price = 0;
        if (!PriceSettings::ParsePrice(table.RawPrice(row), price))
            price = 0;
        // Rows before this one keep their new texts and later rows are never visited.
        if (price > prices.Options.PriceMax) {
            if (beep)
                beep();
            table.SetCell(TPLUTable::PriceCol, row, prices.ZeroPrice());
            return false;
        }
        table.SetCell(TPLUTable::PriceCol, row, prices.FormatPrice(price));
    }
    return true;
}

bool AdoptPriceCode(std::uint8_t code)
{
    const TPriceMode *mode = FindPriceMode(code);
    if (mode == nullptr)
        return false;
    ApplyPriceMode(*mode);
    Prices().SavePriceOptions();
    return true;
}
