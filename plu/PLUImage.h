#pragma once
// The four bytes PLU n occupies in the scale's memory: the unit code, then the price times
// 10^PriceDecimal as an unsigned 24-bit integer, high byte first. Building and reading them
// here keeps the download and upload sequences to their link steps.

#include "link/Arvelencode.h"
#include "link/ScaleMemoryMap.h"
#include "plu/PLUTable.h"

#include <QString>
#include <cstdint>
#include <span>

namespace PLUImage {

constexpr int Length = ScaleMemoryMap::PLUImageLength;
constexpr std::uint8_t UnitCodeKg = ScaleMemoryMap::UnitCodeKg;   // unit index 0
constexpr std::uint8_t UnitCodePzs = ScaleMemoryMap::UnitCodePzs; // unit index 1

/// The unit code of a unit index: 0 for index 0, 7 for index 1; any other index (a file unit
/// that matched no unit name) gives previousCode, the code sent for the previous PLU of the pass
/// (UnitCodeKg before the first).
std::uint8_t UnitCode(int unitIndex, std::uint8_t previousCode);

/// The price text (locale's separator; 0 when not a number) times 10^PriceDecimal, rounded half
/// to even, taken as an unsigned 32-bit number: a negative price wraps around, and a number
/// outside the 64-bit range gives 0.
std::uint32_t ScaledPrice(const QString &priceText);

/// Writes the image into buffer[0..3]: the unit code, then ScaledPrice through
/// EncodeField(fkScaled, position 1, width 3, 0 decimals), which keeps the leading six
/// hexadecimal digits of a number above 0xFFFFFF. Returns EncodeField's result.
bool Build(TArvelencode &codec, std::span<std::uint8_t> buffer, const QString &priceText,
           std::uint8_t unitCode);

/// Builds the image of PLU row from StringGrid1's price text and its UnitIndex; unitCode holds
/// the previous PLU's code on entry and this one's on return.
bool BuildRow(TArvelencode &codec, const TPLUTable &table, int row, std::span<std::uint8_t> buffer,
              std::uint8_t &unitCode);

/// Applies four read bytes to PLU row: unit code 0 sets unit index 0, 7 sets 1, any other code
/// keeps the index; column 3 shows the unit name of the index. The price (the 24-bit integer /
/// 10^PriceDecimal in the current format, without range check) goes to StringGrid3 and then
/// StringGrid1. Fewer than four bytes change nothing.
void Apply(TPLUTable &table, int row, std::span<const std::uint8_t> bytes);

} // namespace PLUImage
