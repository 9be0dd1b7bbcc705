/*
 * Turns count bytes at position in a scale reply into a QVariant, either as text or as a scaled
 * unsigned number. Checks run in order: the kind, then the byte range, then, for numbers only, the
 * count. Any failure gives an invalid QVariant and the text for errorText.
 */
#include "plu/DecodeField.h"

#include "platform/GbkText.h"

#include <cmath>

namespace {

constexpr int NumberKind = 2;
constexpr int TextKind = 4;

QVariant Fail(QString *errorText, const QString &text)
{
    if (errorText != nullptr)
        *errorText = text;
    return {};
}

} // namespace

QVariant DecodeField(int kind, std::span<const std::uint8_t> data, int position, int count, int decimals,
                     QString *errorText)
{
    // This is cleared first, so after success the caller finds an empty text rather than the one
    // left from an earlier failure.
    if (errorText != nullptr)
        errorText->clear();
    if (kind != NumberKind && kind != TextKind)
        return Fail(errorText, QStringLiteral("Invalid field kind %1").arg(kind));
    // The sum is taken in size_t, so a large position plus count cannot overflow int and pass the
    // check.
    if (position < 0 || count < 0 || static_cast<size_t>(position) + static_cast<size_t>(count) > data.size())
        return Fail(errorText, QStringLiteral("Range check error"));
    auto field = data.subspan(static_cast<size_t>(position), static_cast<size_t>(count));
    if (kind == TextKind) {
        QByteArray text;
        for (std::uint8_t b : field) {
            // The text stops at the first zero byte; a count of 0 gives an empty text.
            if (b == 0)
                break;
            text += static_cast<char>(b);
        }
        return GbkText::Decode(text);
    }
    // This check comes after the range check and applies only to numbers; 8 bytes is the most a
    // uint64 holds.
    if (count < 1 || count > 8)
        return Fail(errorText, QStringLiteral("Range check error"));
    std::uint64_t v = 0;
    // The bytes are read big-endian: 0x01 0x2C with 2 decimals gives 300, then 3.00.
    for (std::uint8_t b : field)
        v = (v << 8) | b;
    return static_cast<double>(v) / std::pow(10.0, decimals);
}
