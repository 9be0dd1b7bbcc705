#pragma once
// The scale's memory as the simulator keeps it: one byte per (RAM, EEPROM) address, zero where
// nothing was written. Not thread-safe; the simulator guards it.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>

class SimMemory {
public:
    /// Starts with the start values: the price decimal byte of both maps holds 0x03 (two
    /// decimals), the parameter bytes of both maps their factory values, every other byte 0.
    SimMemory();

    std::uint8_t Peek(std::uint8_t ram, std::uint16_t eeprom) const;
    void Poke(std::uint8_t ram, std::uint16_t eeprom, std::uint8_t value);
    /// Byte i lives at (ram, eeprom + i); EEPROM addresses wrap past 0xFFFF as a 16-bit
    /// address register would.
    QByteArray PeekBlock(std::uint8_t ram, std::uint16_t eeprom, int length) const;
    void PokeBlock(std::uint8_t ram, std::uint16_t eeprom, const QByteArray &bytes);

    /// One "RR EEEE BB" line (upper-case hexadecimal) per byte held, in address order, after a
    /// '#' comment line.
    QByteArray ToText() const;
    /// Parses that text: blank lines and anything after '#' are ignored; every other line holds
    /// a RAM address (1-2 hex digits), an EEPROM address (1-4) and a byte (1-2), separated by
    /// blanks. Bytes the text does not name keep their start values. On a malformed line
    /// returns nothing and sets error to a message naming the line.
    static std::optional<SimMemory> FromText(const QByteArray &text, QString &error);

private:
    static std::uint32_t Key(std::uint8_t ram, std::uint16_t eeprom)
    {
        return (std::uint32_t{ram} << 16) | eeprom;
    }
    std::map<std::uint32_t, std::uint8_t> bytes;
};
