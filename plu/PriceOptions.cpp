#include "plu/PriceOptions.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QLocale>
#include <cfenv>
#include <cmath>

namespace {
const QString Section = QStringLiteral("default");
}

PriceSettings &PriceSettings::Instance()
{
    static PriceSettings settings;
    return settings;
}

QChar PriceSettings::DecimalSeparator()
{
    QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QChar(u'.') : sep.at(0);
}

void PriceSettings::Init(const QString &programDir)
{
    ConfigPath = programDir + QStringLiteral("config.ini");
    Options.PriceMaxDefaultText = QStringLiteral("99999") + DecimalSeparator() + QStringLiteral("99");
    LoadPriceOptions();
    ZeroPriceText = QStringLiteral("0") + DecimalSeparator() + QStringLiteral("0");
    UpdatePriceFormat();
}

void PriceSettings::LoadPriceOptions()
{
    if (!QFile::exists(ConfigPath)) {
        Options.PriceMax = 99999.99;
        Options.PriceLength = 8;
        Options.PriceDecimal = 2;
        Options.PriceDot = 3;
        return;
    }
    TIniFile ini(ConfigPath);
    double defaultMax = 99999.99;
    TIniFile::TextToFloat(Options.PriceMaxDefaultText, defaultMax);
    Options.PriceDot = static_cast<std::uint8_t>(ini.ReadInteger(Section, QStringLiteral("Price Dot"), 3));
    Options.PriceMax = ini.ReadFloat(Section, QStringLiteral("Price Max"), defaultMax);
    Options.PriceLength = ini.ReadInteger(Section, QStringLiteral("price length"), 8);
    Options.PriceDecimal = ini.ReadInteger(Section, QStringLiteral("price decimal"), 2);
}

void PriceSettings::SavePriceOptions() const
{
    TIniFile ini(ConfigPath);
    ini.WriteFloat(Section, QStringLiteral("Price Dot"), Options.PriceDot);
    ini.WriteFloat(Section, QStringLiteral("Price Max"), Options.PriceMax);
    ini.WriteInteger(Section, QStringLiteral("price length"), Options.PriceLength);
    ini.WriteInteger(Section, QStringLiteral("price decimal"), Options.PriceDecimal);
}

void PriceSettings::UpdatePriceFormat()
{
    switch (Options.PriceDecimal) {
    case 0:
        PriceFormat = QStringLiteral("%d");
        break;
    case 1:
        PriceFormat = QStringLiteral("%.1f");
        break;
    case 2:
        PriceFormat = QStringLiteral("%.2f");
        break;
    case 3:
        PriceFormat = QStringLiteral("%.3f");
        break;
    default:
        PriceFormat.clear();
        break;
    }
}

double PriceSettings::RoundHalfEven(double value)
{
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(value);
    std::fesetround(saved);
    return r;
}

QString PriceSettings::FormatPrice(double value) const
{
    // asprintf grows with the text: a fixed buffer would cut a huge price (a negative one from a
    // file passes every range check) into the digits of another number.
    if (PriceFormat == QStringLiteral("%d")) {
        double r = RoundHalfEven(value);
        return QString::asprintf("%.0f", r == 0 ? 0.0 : r); // no "-0", no integer overflow
    }
    if (PriceFormat.isEmpty()) // unknown decimal count: show the number rather than lose it
        return TIniFile::FloatToText(value);
    QString text = QString::asprintf(PriceFormat.toLatin1().constData(), value);
    text.replace(u'.', DecimalSeparator());
    return text;
}

QString PriceSettings::ZeroPrice() const
{
    int d = Options.PriceDecimal;
    if (d == 0)
        return QStringLiteral("0");
    if (d < 1 || d > 3)
        return QStringLiteral("0"); // so that clearing the table always clears the prices
    return QStringLiteral("0") + DecimalSeparator() + QString(d, u'0');
}

bool PriceSettings::ParsePrice(const QString &text, double &value)
{
    // "nan" and "inf" parse as numbers but are no price: they would show as such and cannot
    // be scaled for the scale.
    double v = 0;
    if (!TIniFile::TextToFloat(text, v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
