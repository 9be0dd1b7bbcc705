#pragma once
// Every location of the scale's memory that the system reads or writes, named once.
// Each location is a RAM address (8 bits), an EEPROM address (16 bits, sent high byte first)
// and a length. Multi-byte numbers in scale memory are big-endian. No address literal appears
// anywhere else: the sequences and the simulator both use these names.

#include <cstdint>

namespace ScaleMemoryMap {

struct Location {
    std::uint8_t Ram;
    std::uint16_t Eeprom;
    std::uint8_t Length;
};

// Link command bytes.
constexpr std::uint8_t CmdConnect = 0x44;
constexpr std::uint8_t CmdStart = 0x11;
constexpr std::uint8_t CmdRead = 0x55;
constexpr std::uint8_t CmdWrite = 0x77;
constexpr std::uint8_t CmdDisconnect = 0x33;
constexpr std::uint8_t CmdPoll = 0x05;

// Reply bytes.
constexpr std::uint8_t Ack = 0x02;
constexpr std::uint8_t Nak = 0xAA;
constexpr std::uint8_t Stx = 0x02;
constexpr std::uint8_t Etx = 0x03;

/// Identification byte; its reply carries no checksum. The value OldVariantId selects the OLD map.
constexpr Location Identification{0x01, 0x0000, 1};
constexpr std::uint8_t OldVariantId = 0xAA;

/// Price decimal byte: low four bits hold the price decimal code.
constexpr std::uint8_t PriceDecimalRam = 0x83;
constexpr std::uint16_t PriceDecimalEeprom = 185;  // plain map
constexpr std::uint16_t PriceDecimalEepromOld = 3; // OLD map, and always for the sale report
constexpr Location PriceDecimalByte(bool oldVariant)
{
    return {PriceDecimalRam, oldVariant ? PriceDecimalEepromOld : PriceDecimalEeprom, 1};
}
constexpr Location PriceDecimalByteForSaleReport{PriceDecimalRam, PriceDecimalEepromOld, 1};

/// Sale block: total price (5), unit price (4), weight (2). Bytes 5..8 are the stamp.
constexpr Location SaleBlock{0xF4, 0x0000, 11};
constexpr int SaleBlockStampOffset = 5;
constexpr int SaleBlockStampLength = 4;

/// Stamp: the sale block's bytes 5..8 written back after a PLU transfer.
constexpr Location Stamp{0xF9, 0x0000, 4};

/// PLU n (1..70): unit code byte then a 24-bit big-endian price.
constexpr int PLUCount = 70;
constexpr std::uint8_t PLURam = 0xF9;
constexpr std::uint16_t PLUEepromBase = 220;
constexpr int PLUImageLength = 4;
constexpr Location PLU(int n)
{
    return {PLURam, static_cast<std::uint16_t>(PLUEepromBase + PLUImageLength * n), PLUImageLength};
}
constexpr std::uint8_t UnitCodeKg = 0;
constexpr std::uint8_t UnitCodePzs = 7;

/// Machine number, 4 bytes big-endian.
constexpr Location MachineNumber{0xF9, 0x01F8, 4};

/// Head message: print flag, then characters 1..30 one byte each.
constexpr std::uint8_t HeadMessageRam = 0x92;
constexpr std::uint16_t HeadMessageEeprom = 0x0020;
constexpr int HeadMessageLength = 30;
constexpr std::uint8_t HeadMessagePrint = 0xAB;
constexpr Location HeadMessageFlag{HeadMessageRam, HeadMessageEeprom, 1};
constexpr Location HeadMessageChar(int k)
{
    return {HeadMessageRam, static_cast<std::uint16_t>(HeadMessageEeprom + k), 1};
}

/// Weighing unit byte: low three bits 0 "kg", 3 "g".
constexpr Location WeighingUnit{0xF0, 0x0000, 1};

/// Parameter byte n (1..16) where the shipped KV8Ram.ini puts it; the program takes the places
/// from that file, the simulator keeps the factory values there. One byte each.
constexpr std::uint8_t ParameterRam = 0x60;
constexpr std::uint16_t ParameterEepromBase = 0x0040;    // plain map: 0x0040..0x004F
constexpr std::uint16_t ParameterEepromBaseOld = 0x0050; // OLD map: 0x0050..0x005F
constexpr int ParameterCount = 16;
constexpr Location ParameterByte(int n, bool oldVariant)
{
    return {ParameterRam,
            static_cast<std::uint16_t>((oldVariant ? ParameterEepromBaseOld : ParameterEepromBase) + n - 1),
            1};
}
/// The parameter bytes of a scale fresh from the factory, Config1 first.
constexpr std::uint8_t FactoryParameters[ParameterCount] = {0x40, 0x00, 0x02, 0x80, 0x03, 0x00, 0x00, 0x00,
                                                            0x00, 0x00, 0x00, 0x21, 0x40, 0x40, 0x05, 0x00};

/// Live value frame answered to the poll: STX, 20 characters, ETX.
constexpr int LiveFrameLength = 22;

} // namespace ScaleMemoryMap
