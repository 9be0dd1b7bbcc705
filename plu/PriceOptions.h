#pragma once
// The price options: how many decimals prices have, the largest price, the longest entry, the
// scale's price decimal code, and the display format that follows from them. One process-wide
// record, loaded from and saved to section "default" of config.ini.

#include <QString>
#include <cstdint>

struct TIniOptions {
    std::int32_t PriceLength = 8;
    double PriceMax = 99999.99;
    std::uint8_t PriceDot = 3;
    std::int32_t PriceDecimal = 2;
    QString PriceMaxDefaultText;
};

class PriceSettings {
public:
    /// The process-wide settings.
    static PriceSettings &Instance();

    TIniOptions Options;
    /// "%d", "%.1f", "%.2f" or "%.3f" from PriceDecimal; empty for any other value.
    QString PriceFormat;
    /// "0", the locale's decimal separator, "0".
    QString ZeroPriceText;
    /// Full path of config.ini.
    QString ConfigPath;

    /// Sets ConfigPath to dir + "config.ini", the default texts, then loads. With no config.ini
    /// the built-in defaults hold and no file is created.
    void Init(const QString &programDir);
    void LoadPriceOptions();
    /// Writes "Price Dot", "Price Max", "price length", "price decimal". Throws
    /// EIniFileException ("Unable to write to %s") when config.ini cannot be written.
    void SavePriceOptions() const;
    /// Sets PriceFormat from PriceDecimal.
    void UpdatePriceFormat();

    /// PriceFormat applied to value; with 0 decimals the value is first rounded to an integer,
    /// halves to even. The locale's decimal separator is used. With an unknown decimal count
    /// (no PriceFormat) the number's shortest decimal text.
    QString FormatPrice(double value) const;
    /// Zero in the current format: "0", "0.0", "0.00", "0.000"; "0" for another PriceDecimal.
    QString ZeroPrice() const;
    /// Parses a price text with the locale's decimal separator (blanks around allowed). Texts
    /// that are no finite number ("nan", "inf") are refused; value is then unchanged.
    static bool ParsePrice(const QString &text, double &value);
    /// Rounds halves to the even neighbour.
    static double RoundHalfEven(double value);
    static QChar DecimalSeparator();
};

/// Shorthand for PriceSettings::Instance().
inline PriceSettings &Prices()
{
    return PriceSettings::Instance();
}
