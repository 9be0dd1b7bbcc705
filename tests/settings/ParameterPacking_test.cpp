// The parameter block: packing, unpacking, the derived values and the communication mode.

#include "settings/CommunicationMode.h"
#include "settings/ParameterPacking.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

using S = TSelection;
using N = TNumber;

// Drives ParameterSettings through Pack and Unpack to a ParameterBlock and compares exact bytes,
// using Hex to print a block and Block to build one from text. Settings change through
// SetSelection, SetFlag, SetNumber and SetNumberText, with flags addressed by zero-based byte
// index and bit, while block bytes are read through the one-based Config index, so SetFlag(3, 7)
// is bit 7 of Config(4). The Derive methods and ChooseCommunicationMode fill dependent numbers and
// the hidden communication flags, and the tests call them explicitly before reading their results.
QByteArray Hex(const ParameterBlock &block)
{
    return QByteArray(reinterpret_cast<const char *>(block.Bytes.data()), ParameterBlock::Count).toHex(' ');
}

// The text must hold at least ParameterBlock::Count bytes; any beyond that are ignored.
ParameterBlock Block(const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    ParameterBlock block;
    for (int i = 0; i < ParameterBlock::Count; ++i)
        block.Bytes.at(static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(bytes.at(i));
    return block;
}

TEST(ParameterPacking, DefaultsPackToTheKnownBytes)
{
    // The same default bytes are expected from the simulator and from an untouched variant in the
    // transfer tests.
    EXPECT_EQ(Hex(Pack(ParameterSettings())), "40 00 02 80 03 00 00 00 00 00 00 21 40 40 05 00");
}

TEST(ParameterPacking, ReservedBitSevenOfConfig4IsAlwaysSet)
{
    ParameterSettings s;
    // Clearing the flag still leaves bit 7 of Config4 set. Setting it gives exactly 0x80, so the
    // flag adds no other bit to the defaults.
    s.SetFlag(3, 7, false);
    EXPECT_EQ(Pack(s).Config(4) & 0x80, 0x80);
    s.SetFlag(3, 7, true);
    EXPECT_EQ(Pack(s).Config(4), 0x80);
}

TEST(ParameterPacking, SelectionsAndFlagsLandInTheirBits)
{
    ParameterSettings s;
    s.SetSelection(S::Mode, 1);           // Hong Kong: bit 6 clear
    s.SetFlag(0, 7, true);                // 0x80
    s.SetSelection(S::BacklightLevel, 5); // Config2 |= 5
    s.SetFlag(1, 6, true);                // 0x40
    s.SetSelection(S::Division, 4);       // 0x40
    s.SetSelection(S::DecimalPoint, 6);   // 15
    s.SetSelection(S::AntiWind, 3);       // 0
    s.SetSelection(S::C2SendMode, 1);     // 0x40
    s.SetSelection(S::MemoRounding, 1);   // 0x20
    s.SetSelection(S::TotalRounding, 1);  // 0x08
    s.SetFlag(4, 2, true);                // 0x04
    s.SetSelection(S::BacklightMax, 1);   // 1
    s.SetSelection(S::KeyboardType, 5);   // 0x50
    s.SetSelection(S::Password, 1);       // 0x04
    s.SetSelection(S::Type, 2);           // 3
    s.SetSelection(S::Capacity, 1);       // 0x40
    s.SetSelection(S::WeighingUnit, 7);   // 7
    s.ChooseCommunicationMode(12);        // "P1": Config16 C1, Config11 bit 7 clear
    const ParameterBlock b = Pack(s);
    // Traced byte by byte: Config1 is 0x80 (mode bit 6 cleared); Config2 is 0x40|5 = 0x45; Config4
    // is 0x80|0x40|15 = 0xcf; Config5 is 0x40|0x20|0x08|0x04 = 0x6c, with anti-wind 3 adding
    // nothing; Config7 is 0x50|0x04|3 = 0x57; Config11 is 0x40|7 = 0x47 with bit 7 clear for P1;
    // Config16 is c1.
    EXPECT_EQ(Hex(b), "80 45 02 cf 6c 01 57 00 00 00 47 21 40 40 05 c1");
}

TEST(ParameterPacking, NoItemSetsNoBitOutsideItsField)
{
    ParameterSettings s;
    // Casting every index below SelectionCount relies on TSelection values running from 0 without
    // gaps.
    for (int i = 0; i < ParameterFields::SelectionCount; ++i)
        s.SetSelection(static_cast<S>(i), ParameterSettings::NoItem);
    // Mode with no item is not "台湾两模式"; anti-wind with no item adds nothing.
    EXPECT_EQ(Hex(Pack(s)), "00 00 02 80 00 00 00 00 00 00 00 21 40 40 05 00");
}

TEST(ParameterPacking, GravityValuesFromTheCompensation)
{
    struct Case {
        int compensation, a, b;
    };
    // Both ends of the compensation range, then 127 and 128, which differ only in A.
    for (const Case c : {Case{-256, 255, 255}, Case{256, 0, 0}, Case{127, 65, 64}, Case{128, 64, 64}}) {
        ParameterSettings s;
        s.SetNumber(N::GravityCompensation, c.compensation);
        s.DeriveGravityValues();
        EXPECT_EQ(s.Number(N::GravityA), c.a) << c.compensation;
        EXPECT_EQ(s.Number(N::GravityB), c.b) << c.compensation;
    }
}

TEST(ParameterPacking, VoltagesFromTheLowBatteryValue)
{
    ParameterSettings s;
    // 255 is the top byte value; 33 shows a second point of the same derivation.
    s.SetNumber(N::LowBattery, 255);
    s.DeriveVoltages();
    EXPECT_EQ(s.Number(N::AlarmVoltage), 44);
    EXPECT_EQ(s.Number(N::ShutdownVoltage), 43);
    s.SetNumber(N::LowBattery, 33);
    s.DeriveVoltages();
    EXPECT_EQ(s.Number(N::AlarmVoltage), 31);
    EXPECT_EQ(s.Number(N::ShutdownVoltage), 29);
}

TEST(ParameterPacking, NumbersAreClampedAndNonNumbersReadAsTheMinimum)
{
    ParameterSettings s;
    // BacklightTime has a minimum of 2 and SleepTime a maximum of 200; out-of-range values are
    // clamped, not refused.
    s.SetNumber(N::BacklightTime, 0);
    EXPECT_EQ(s.Number(N::BacklightTime), 2);
    s.SetNumber(N::SleepTime, 250);
    EXPECT_EQ(s.Number(N::SleepTime), 200);
    // Text beyond the range clamps to the maximum 256, and text that is not a number reads as the
    // minimum -256. Surrounding spaces are accepted.
    s.SetNumberText(N::GravityCompensation, QStringLiteral("999999999999"));
    EXPECT_EQ(s.Number(N::GravityCompensation), 256);
    s.SetNumberText(N::GravityCompensation, QStringLiteral("abc"));
    EXPECT_EQ(s.Number(N::GravityCompensation), -256);
    s.SetNumberText(N::LowBattery, QStringLiteral(" 40 "));
    EXPECT_EQ(s.Number(N::LowBattery), 40);
}

TEST(ParameterUnpacking, Config4WithAnUnknownDecimalCodeKeepsTheDecimalPoint)
{
    ParameterSettings s;
    s.SetSelection(S::DecimalPoint, 3);
    s.SetSelection(S::Division, 2);
    ParameterBlock b = Pack(ParameterSettings());
    // In 0x85, bit 7 is the reserved bit that is always set, bits 4 to 6 give division index 0
    // ("E=1"), and low nibble 5 matches no decimal point item. The decimal point selection made
    // before Unpack therefore stays.
    b.Config(4) = 0x85;
    Unpack(b, s);
    EXPECT_EQ(s.SelectionText(S::Division), "E=1");
    EXPECT_EQ(s.SelectionText(S::DecimalPoint), "P.PPF");
    EXPECT_FALSE(s.Flag(3, 7)); // bit 7 changes nothing
}

TEST(ParameterUnpacking, AntiWindIsThreeMinusTheBits)
{
    ParameterSettings s;
    ParameterBlock b = Pack(s);
    // The two anti-wind bits read inverted: 0x00 gives item "3" and 0x03 gives item "0".
    b.Config(5) = 0x00;
    Unpack(b, s);
    EXPECT_EQ(s.SelectionText(S::AntiWind), "3");
    b.Config(5) = 0x03;
    Unpack(b, s);
    EXPECT_EQ(s.SelectionText(S::AntiWind), "0");
}

TEST(ParameterUnpacking, NumbersAreClampedAndCompensationFollowsAB)
{
    ParameterSettings s;
    ParameterBlock b = Pack(s);
    // A zero backlight byte and a sleep byte of 250 are clamped to 2 and 200. A low battery byte
    // of 0xFF gives the same voltages as LowBattery 255. A of 10 and B of 20 give compensation
    // 226.
    b.Config(3) = 0;
    b.Config(15) = 250;
    b.Config(12) = 0xFF;
    b.Config(13) = 10;
    b.Config(14) = 20;
    Unpack(b, s);
    EXPECT_EQ(s.Number(N::BacklightTime), 2);
    EXPECT_EQ(s.Number(N::SleepTime), 200);
    EXPECT_EQ(s.Number(N::AlarmVoltage), 44);
    EXPECT_EQ(s.Number(N::ShutdownVoltage), 43);
    EXPECT_EQ(s.Number(N::GravityCompensation), 226);
}

TEST(ParameterUnpacking, LeavesReservedFlagsAndOutOfListIndexesGiveNoItem)
{
    ParameterSettings s;
    // These flags sit where Unpack writes nothing, so they survive it.
    s.SetFlag(0, 0, true);
    s.SetFlag(5, 7, true);
    s.SetFlag(9, 3, true);
    s.SetSelection(S::Type, 1);
    ParameterBlock b;
    b.Config(4) = 0x70; // division index 7
    // Bits 4 to 6 give keyboard index 7, which is outside the item list. Low bits give type code
    // 2, which reads as its item and replaces selection 1.
    b.Config(7) = 0x72; // keyboard index 7, type code 2
    Unpack(b, s);
    EXPECT_TRUE(s.Flag(0, 0));
    EXPECT_TRUE(s.Flag(5, 7));
    EXPECT_TRUE(s.Flag(9, 3));
    EXPECT_EQ(s.Selection(S::Division), ParameterSettings::NoItem);
    EXPECT_EQ(s.Selection(S::KeyboardType), ParameterSettings::NoItem);
    EXPECT_EQ(s.SelectionText(S::Type), QStringLiteral("内销k1-k5"));
    EXPECT_EQ(s.SelectionText(S::Mode), QStringLiteral("香港两模式"));
}

// Bytes that unpack and pack to themselves: only bits with a meaning, reserved flags clear
// (they do not unpack), Config4 bit 7 set, known decimal point and type codes.
TEST(ParameterUnpacking, PackAfterUnpackIsStable)
{
    // Each block has only meaningful bits set. Both round trips hold: bytes to settings to the
    // same bytes, and settings that are unpacked from their own pack compare equal.
    for (const char *hex : {"40 00 02 80 03 00 00 00 00 00 00 21 40 40 05 00",
                            "b8 f7 c8 cf 7e 0d 5f 3f ff 00 d7 ff ff ff c8 c7",
                            "00 03 10 a9 28 0c 2b 15 81 00 35 9a 00 00 04 41",
                            "78 70 64 b1 5d 01 40 2a 7e 00 83 00 80 7f 64 c3"}) {
        ParameterSettings s;
        ParameterBlock b = Block(hex);
        Unpack(b, s);
        EXPECT_EQ(Hex(Pack(s)), QByteArray(hex)) << hex;
        ParameterSettings again = s;
        Unpack(Pack(s), again);
        EXPECT_EQ(again, s) << hex;
    }
}

TEST(CommunicationMode, EveryItemDerivesBackToItself)
{
    const QStringList &items = ParameterFields::Selection(S::CommunicationMode).Items;
    ASSERT_EQ(items.size(), CommunicationMode::ItemCount);
    for (int item = 0; item < CommunicationMode::ItemCount; ++item) {
        ParameterSettings s;
        // ChooseCommunicationMode sets the hidden flags. Resetting the selection to 0 makes
        // DeriveCommunicationMode rebuild the item from those flags alone.
        s.ChooseCommunicationMode(item);
        s.SetSelection(S::CommunicationMode, 0);
        s.DeriveCommunicationMode();
        EXPECT_EQ(s.SelectionText(S::CommunicationMode), items.at(item));
    }
}

TEST(CommunicationMode, LastMatchingRuleWins)
{
    ParameterSettings s;
    // Flag byte 15 is Config16. With bits 0, 1, 6 and 7 set, several rules match and the result is
    // P3; clearing bit 0 gives P2, the last rule that still matches.
    for (auto [byteIndex, bit] : {std::pair{15, 0}, {15, 1}, {15, 6}, {15, 7}})
        s.SetFlag(byteIndex, bit, true);
    s.DeriveCommunicationMode();
    EXPECT_EQ(s.SelectionText(S::CommunicationMode), "P3");
    s.SetFlag(15, 0, false);
    s.DeriveCommunicationMode();
    EXPECT_EQ(s.SelectionText(S::CommunicationMode), "P2");
}

TEST(CommunicationMode, NoFlagsKeepTheSelectionAndPackFollowsTheFlags)
{
    ParameterSettings s;
    // With no communication flags set, DeriveCommunicationMode leaves selection 5 ("C1") as it is.
    s.SetSelection(S::CommunicationMode, 5);
    s.DeriveCommunicationMode();
    EXPECT_EQ(s.SelectionText(S::CommunicationMode), "C1");
    s.SetSelection(S::CommunicationMode, 0); // "D0" shown, hidden flags clear
    // Pack takes Config11 bit 7 and Config16 bit 0 from the flags, not from the shown selection,
    // so both stay clear.
    const ParameterBlock b = Pack(s);
    EXPECT_EQ(b.Config(11) & 0x80, 0);
    EXPECT_EQ(b.Config(16) & 0x01, 0);
}

} // namespace
