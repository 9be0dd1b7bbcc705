/*
 * Converts between a PLU row and its four-byte scale image. The download side maps the unit index
 * to a code, scales the price text to an integer and writes both through the codec. BuildRow
 * threads the previous unit code from row to row. Apply reverses this for bytes read back from the
 * scale.
 */
#include "plu/PLUImage.h"

#include "plu/DecodeField.h"
#include "plu/PriceOptions.h"

#include <cmath>

namespace PLUImage {

namespace {
// Converting a double at or beyond 2^63 to int64 is undefined behaviour, so the magnitude is
// checked first.
constexpr double Int64Limit = 9223372036854775808.0; // 2^63
}

std::uint8_t UnitCode(int unitIndex, std::uint8_t previousCode)
{
    switch (unitIndex) {
    case 0:
        return UnitCodeKg;
    case 1:
        return UnitCodePzs;
    default:
        return previousCode;
    }
}

std::uint32_t ScaledPrice(const QString &priceText)
{
    double price = 0;
    if (!PriceSettings::ParsePrice(priceText, price))
        price = 0;
    double n = PriceSettings::RoundHalfEven(price * std::pow(10.0, Prices().Options.PriceDecimal));
    if (!std::isfinite(n) || std::fabs(n) >= Int64Limit)
        return 0;
    // Example: "12.34" with 2 decimals gives 1234. A price of "-1" gives -100, which wraps as a
    // 32-bit unsigned value.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(n));
}

bool Build(TArvelencode &codec, std::span<std::uint8_t> buffer, const QString &priceText,
           std::uint8_t unitCode)
{
    if (buffer.size() < static_cast<size_t>(Length))
        return false;
    buffer[0] = unitCode;
    int position = 1;
    return codec.EncodeField(fkScaled, QVariant::fromValue<quint32>(ScaledPrice(priceText)), buffer, position,
                             3, 0);
}

bool BuildRow(TArvelencode &codec, const TPLUTable &table, int row, std::span<std::uint8_t> buffer,
              std::uint8_t &unitCode)
{
    unitCode = UnitCode(table.UnitIndex(row), unitCode);
    return Build(codec, buffer, table.Cell(TPLUTable::PriceCol, row), unitCode);
}

void Apply(TPLUTable &table, int row, std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < static_cast<size_t>(Length))
        return;
    if (bytes[0] == UnitCodeKg)
        table.SetUnitIndex(row, 0);
    else if (bytes[0] == UnitCodePzs)
        table.SetUnitIndex(row, 1);
    table.SetUnit(row, table.UnitIndex(row));
    double integer = DecodeField(2, bytes, 1, 3, 0).toDouble();
    const PriceSettings &prices = Prices();
    // Example: a stored 1234 with PriceDecimal 2 is shown as 12.34.
    table.SetPrice(row, prices.FormatPrice(integer / std::pow(10.0, prices.Options.PriceDecimal)));
}

} // namespace PLUImage
