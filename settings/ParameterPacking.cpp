/*
 * Pack builds sixteen bytes: each starts from the flag bits of its byte index, then selection and
 * number fields are ORed into their bit ranges, and Config13..15 are overwritten whole. Unpack
 * runs the reverse. It sets only the fields it lists and leaves other flags and settings as they
 * were.
 */
#include "settings/ParameterPacking.h"

#include <array>

namespace {

using S = TSelection;
using N = TNumber;

// Codes of the decimal point items "P" .. "F.PPP" in Config4 bits 0..3.
constexpr std::array<int, 7> DecimalPointCodes = {0, 1, 3, 7, 9, 11, 15};
// Codes of the type items in Config7 bits 0..1.
constexpr std::array<int, 3> TypeCodes = {0, 1, 3};

// The item's code from a code table, or 0 for no item.
template <std::size_t N> int CodeOf(int item, const std::array<int, N> &codes)
{
    // An out-of-range item, including no item, gives code 0, the same as the first item. Item 2,
    // "P.PF", gives code 3.
    return item >= 0 && item < static_cast<int>(N) ? codes.at(static_cast<std::size_t>(item)) : 0;
}

// The item whose code is code, or -1.
template <std::size_t N> int ItemOfCode(int code, const std::array<int, N> &codes)
{
    // A code missing from the table gives -1. For example, decimal-point code 2 makes SetIfItem
    // leave the selection unchanged.
    for (std::size_t i = 0; i < N; ++i)
        if (codes.at(i) == code)
            return static_cast<int>(i);
    return -1;
}

// A selection index as bits; no item counts as 0 so that it sets no bit.
int Index(const ParameterSettings &s, TSelection id)
{
    return s.Selection(id) == ParameterSettings::NoItem ? 0 : s.Selection(id);
}

std::uint8_t Bit(bool on, int bit)
{
    return on ? static_cast<std::uint8_t>(1U << bit) : 0;
}

std::uint8_t FlagBits(const ParameterSettings &s, int byteIndex)
{
    std::uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit)
        byte |= Bit(s.Flag(byteIndex, bit), bit);
    return byte;
}

std::uint8_t Low8(int value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

int BacklightLevel(const ParameterSettings &s)
{
    bool ok = false;
    // Parses the item text, not the index; "7" gives 7, and a non-number gives 0.
    const int level = s.SelectionText(S::BacklightLevel).toInt(&ok);
    return ok ? (level & 7) : 0; // the field is three bits wide
}

void SetFlags(ParameterSettings &s, std::uint8_t byte, int byteIndex, std::initializer_list<int> bits)
{
    for (int bit : bits)
        s.SetFlag(byteIndex, bit, (byte >> bit) & 1);
}

void SetBitSelection(ParameterSettings &s, TSelection id, std::uint8_t byte, int bit)
{
    s.SetSelection(id, (byte >> bit) & 1);
}

void SetIfItem(ParameterSettings &s, TSelection id, int item)
{
    if (item >= 0)
        s.SetSelection(id, item);
}

void UnpackLowBytes(const ParameterBlock &b, ParameterSettings &s)
{
    SetFlags(s, b.Config(1), 0, {3, 4, 5, 7});
    // Bit 6 set means item 0, so the bit is inverted relative to the index.
    s.SetSelection(S::Mode, (b.Config(1) & 0x40) != 0 ? 0 : 1);
    SetFlags(s, b.Config(2), 1, {4, 5, 6, 7});
    // The three low bits give the level index.
    s.SetSelection(S::BacklightLevel, b.Config(2) & 7);
    s.SetNumber(N::BacklightTime, b.Config(3));
    s.SetSelection(S::Division, (b.Config(4) >> 4) & 7);
    SetIfItem(s, S::DecimalPoint, ItemOfCode(b.Config(4) & 0x0F, DecimalPointCodes));
    SetFlags(s, b.Config(5), 4, {2, 4});
    SetBitSelection(s, S::C2SendMode, b.Config(5), 6);
    SetBitSelection(s, S::MemoRounding, b.Config(5), 5);
    SetBitSelection(s, S::TotalRounding, b.Config(5), 3);
    // Bits 0..1 hold 3 minus the item, so value 3 gives item 0.
    s.SetSelection(S::AntiWind, 3 - (b.Config(5) & 3));
    SetFlags(s, b.Config(6), 5, {2, 3});
    SetBitSelection(s, S::BacklightMax, b.Config(6), 0);
    s.SetSelection(S::KeyboardType, (b.Config(7) >> 4) & 7);
    SetFlags(s, b.Config(7), 6, {3});
    SetBitSelection(s, S::Password, b.Config(7), 2);
    SetIfItem(s, S::Type, ItemOfCode(b.Config(7) & 3, TypeCodes));
    SetFlags(s, b.Config(8), 7, {0, 1, 2, 3, 4, 5});
    SetFlags(s, b.Config(9), 8, {0, 1, 2, 3, 4, 5, 6, 7});
}

void UnpackHighBytes(const ParameterBlock &b, ParameterSettings &s)
{
    SetFlags(s, b.Config(11), 10, {4, 5, 7});
    SetBitSelection(s, S::DecimalSign, b.Config(11), 7);
    SetBitSelection(s, S::Capacity, b.Config(11), 6);
    s.SetSelection(S::WeighingUnit, b.Config(11) & 7);
    // Config12 0x42 gives an alarm voltage of 4 + 29 = 33, a shutdown voltage of 2 + 28 = 30, and
    // a low-battery value of 66 from the whole byte.
    s.SetNumber(N::AlarmVoltage, (b.Config(12) >> 4) + 29);
    s.SetNumber(N::ShutdownVoltage, (b.Config(12) & 15) + 28);
    s.SetNumber(N::LowBattery, b.Config(12));
    s.SetNumber(N::GravityA, b.Config(13));
    s.SetNumber(N::GravityB, b.Config(14));
    s.SetNumber(N::SleepTime, b.Config(15));
    SetFlags(s, b.Config(16), 15, {0, 1, 2, 6, 7});
    // Must follow GravityA and GravityB: 64 and 64 give 256 - 128 = 128.
    s.SetNumber(N::GravityCompensation, 256 - s.Number(N::GravityA) - s.Number(N::GravityB));
}

} // namespace

ParameterBlock Pack(const ParameterSettings &s)
{
    ParameterBlock b;
    // Each byte starts from the flags of byte index i, Config(i + 1).
    for (int i = 0; i < ParameterBlock::Count; ++i)
        b.Config(i + 1) = FlagBits(s, i);
    // Config4 bit 7 is set by every Pack, whatever the flags hold.
    b.Config(4) |= 0x80;
    // Mode item 0 sets bit 6, the inverse of its index.
    b.Config(1) |= Bit(s.Selection(S::Mode) == 0, 6);
    b.Config(2) |= Low8(BacklightLevel(s));
    b.Config(3) |= Low8(s.Number(N::BacklightTime));
    // The division index goes to bits 4..6: item 4 gives 0x40.
    b.Config(4) |= Low8(Index(s, S::Division) * 16);
    b.Config(4) |= Low8(CodeOf(s.Selection(S::DecimalPoint), DecimalPointCodes));
    b.Config(5) |= Bit(s.Selection(S::C2SendMode) == 1, 6) | Bit(s.Selection(S::MemoRounding) == 1, 5) |
                   Bit(s.Selection(S::TotalRounding) == 1, 3);
    // Anti-wind level "0" is the strongest: the bits hold 3 minus the item.
    if (s.Selection(S::AntiWind) != ParameterSettings::NoItem)
        b.Config(5) |= Low8(3 - s.Selection(S::AntiWind));
    b.Config(6) |= Low8(Index(s, S::BacklightMax));
    // Keyboard type goes to bits 4..6, password to bit 2 (×4), and the type code to bits 0..1.
    b.Config(7) |= Low8(Index(s, S::KeyboardType) * 16);
    b.Config(7) |= Low8(Index(s, S::Password) * 4);
    b.Config(7) |= Low8(CodeOf(s.Selection(S::Type), TypeCodes));
    b.Config(11) |= Bit(s.Selection(S::Capacity) == 1, 6);
    b.Config(11) |= Low8(Index(s, S::WeighingUnit));
    // Config12 is packed from the low-battery number alone, ORed over its flag bits.
    b.Config(12) |= Low8(s.Number(N::LowBattery));
    // Plain assignment: Config13..15 drop their flag bits and hold the numbers' low 8 bits.
    b.Config(13) = Low8(s.Number(N::GravityA));
    b.Config(14) = Low8(s.Number(N::GravityB));
    b.Config(15) = Low8(s.Number(N::SleepTime));
    return b;
}

void Unpack(const ParameterBlock &block, ParameterSettings &settings)
{
    // Low bytes fill Config1..Config9; high bytes fill Config11..Config16.
    UnpackLowBytes(block, settings);
    UnpackHighBytes(block, settings);
}
