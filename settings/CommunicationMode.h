#pragma once
// The communication mode: eighteen items stored only through eight hidden flags (Config11 bits
// 4, 5, 7 and Config16 bits 0, 1, 2, 6, 7).

#include <cstdint>

namespace CommunicationMode {

constexpr int ItemCount = 18;

/// The hidden flags, as (byte index, bit).
struct THiddenFlag {
    int ByteIndex;
    int Bit;
};
constexpr THiddenFlag HiddenFlags[8] = {{15, 7}, {15, 6}, {15, 2}, {15, 1},
                                        {15, 0}, {10, 7}, {10, 5}, {10, 4}};

/// The flags item sets, one bit per entry of HiddenFlags (bit 7 for HiddenFlags[0] .. bit 0 for
/// HiddenFlags[7]).
std::uint8_t FlagsOf(int item);

/// The item the flags stand for by the derivation rules (last match wins), or -1 when no rule
/// matches. flags is laid out as FlagsOf's result.
int Derive(std::uint8_t flags);

} // namespace CommunicationMode
