/*
 * Converts the first four bytes of a PLU image to and from "price unit" text. Byte 0 is the unit
 * (kg, Pzs or a plain code) and bytes 1 to 3 are a 24-bit price, high byte first, counted in the
 * smallest unit. The number of decimals comes from the price mode named by the low four bits of
 * the price decimal byte.
 */
#include "backup/BackupPLUValue.h"

#include "plu/PriceModes.h"

#include <QRegularExpression>

using namespace ScaleMemoryMap;

namespace {

constexpr std::uint32_t LargestPrice = 0xFFFFFF;
const QString Kg = QStringLiteral("kg");
const QString Pzs = QStringLiteral("Pzs");

std::uint32_t PowerOfTen(int decimals)
{
    std::uint32_t power = 1;
    for (int i = 0; i < decimals; ++i)
        power *= 10;
    return power;
}

QString PriceText(std::uint32_t price, int decimals)
{
    // Pads to at least one digit before the point: price 5 with 2 decimals gives "005", then
    // "0.05"; with 0 decimals it gives "5".
    QString digits = QString::number(price).rightJustified(decimals + 1, u'0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, u'.');
    return digits;
}

bool ParseUnit(const QString &text, std::uint8_t &code)
{
    if (text.compare(Kg, Qt::CaseInsensitive) == 0) {
        code = UnitCodeKg;
        return true;
    }
    if (text.compare(Pzs, Qt::CaseInsensitive) == 0) {
        code = UnitCodePzs;
        return true;
    }
    bool ok = false;
    // Any number is parsed, but only 0 to 255 is accepted as a unit code.
    const uint value = text.toUInt(&ok, 10);
    code = static_cast<std::uint8_t>(value);
    return ok && value <= 0xFF;
}

bool ParsePrice(const QString &text, int decimals, std::uint32_t &price, QString &why)
{
    // Accepts "12", "12." and "12,5": digits, then an optional point or comma and fraction; no
    // sign and no spaces.
    static const QRegularExpression form(QStringLiteral("^([0-9]+)(?:[.,]([0-9]*))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        why = QStringLiteral("price \"%1\" is not a number").arg(text);
        return false;
    }
    QString fraction = match.captured(2);
    if (fraction.size() > decimals) {
        why = QStringLiteral("price %1 has more than the %2 decimals of the price decimal code")
                  .arg(text)
                  .arg(decimals);
        return false;
    }
    // Example with 2 decimals: "1.5" gives fraction "50", so the value is 1 * 100 + 50 = 150.
    fraction = fraction.leftJustified(decimals, u'0');
    bool ok = false;
    const qulonglong whole = match.captured(1).toULongLong(&ok);
    const qulonglong value = whole * PowerOfTen(decimals) + (decimals > 0 ? fraction.toULongLong() : 0);
    // Too many digits make ok false; the whole part is checked on its own as well. Example:
    // "167772.16" with 2 decimals is 16777216, one more than the largest price, and is refused.
    if (!ok || whole > LargestPrice || value > LargestPrice) {
        why = QStringLiteral("price %1 does not fit the scale (at most %2)")
                  .arg(text, PriceText(LargestPrice, decimals));
        return false;
    }
    price = static_cast<std::uint32_t>(value);
    return true;
}

} // namespace

namespace BackupPLUValue {

int Decimals(std::uint8_t priceDecimalByte)
{
    // A price mode that is not found counts as no decimals.
    const TPriceMode *mode = FindPriceMode(priceDecimalByte & 0x0F);
    return mode != nullptr ? mode->PriceDecimal : 0;
}

QString Format(const TScaleBackup::TPLUImage &image, int decimals)
{
    // Bytes 1, 2 and 3 joined high byte first: 00 01 2C is 300, "3.00 kg" with 2 decimals.
    const std::uint32_t price = (std::uint32_t{image[1]} << 16) | (std::uint32_t{image[2]} << 8) | image[3];
    const QString unit = image[0] == UnitCodeKg    ? Kg
                         : image[0] == UnitCodePzs ? Pzs
                                                   : QString::number(image[0]);
    return PriceText(price, decimals) + u' ' + unit;
}

bool Parse(const QString &text, int decimals, TScaleBackup::TPLUImage &image, QString &why)
{
    // Exactly two words are required; extra spaces between them are skipped, so "1.50  kg" is
    // read.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() != 2) {
        why = QStringLiteral("\"%1\" is not a price and a unit").arg(text);
        return false;
    }
    std::uint32_t price = 0;
    if (!ParsePrice(words[0], decimals, price, why))
        return false;
    if (!ParseUnit(words[1], image[0])) {
        why = QStringLiteral("unit \"%1\" is not kg, Pzs or a unit code 0 to 255").arg(words[1]);
        return false;
    }
    // The price bytes are written only after both the price and the unit were read.
    image[1] = static_cast<std::uint8_t>(price >> 16);
    image[2] = static_cast<std::uint8_t>(price >> 8);
    image[3] = static_cast<std::uint8_t>(price);
    return true;
}

} // namespace BackupPLUValue
