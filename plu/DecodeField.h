#pragma once
// Turns bytes of a scale reply into a number or a text (PLU upload, sale report).

#include <QString>
#include <QVariant>
#include <cstdint>
#include <span>

/// Kind 2: count bytes (1..8) from data[position] as an unsigned big-endian integer divided by
/// 10^decimals, a double. Kind 4: count bytes from data[position] as text (GBK), ending at the
/// first zero byte. position counts from 0.
/// On failure (another kind, a count outside 1..8 for numbers, bytes outside data) the result
/// is an invalid QVariant and errorText, when given, receives the text the caller may show.
QVariant DecodeField(int kind, std::span<const std::uint8_t> data, int position, int count, int decimals,
                     QString *errorText = nullptr);
