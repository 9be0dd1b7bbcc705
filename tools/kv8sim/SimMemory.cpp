/*
 * Holds the scale's memory as a sparse map from (RAM, EEPROM) keys to bytes; addresses never
 * written read as 0. The constructor seeds the price decimal byte at both map variants and the
 * factory parameter bytes. FromText starts from those seeds, so a memory file overrides only what
 * it names. ToText writes one line per held byte, seeds included.
 */
#include "tools/kv8sim/SimMemory.h"

#include "link/ScaleMemoryMap.h"

#include <QList>
#include <cctype>
#include <cstdio>

namespace {

constexpr std::uint8_t TwoDecimalsCode = 0x03;

bool ParseHexField(const QByteArray &field, int maxDigits, unsigned &value)
{
    // Every character must be a hex digit, so signs, prefixes and blanks are refused before toUInt
    // runs; "00B9" passes, while "B9G", or "12345" for a 4-digit field, fails.
    if (field.isEmpty() || field.size() > maxDigits)
        return false;
    for (char c : field) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    bool ok = false;
    value = field.toUInt(&ok, 16);
    return ok;
}

} // namespace

SimMemory::SimMemory()
{
    Poke(ScaleMemoryMap::PriceDecimalRam, ScaleMemoryMap::PriceDecimalEeprom, TwoDecimalsCode);
    Poke(ScaleMemoryMap::PriceDecimalRam, ScaleMemoryMap::PriceDecimalEepromOld, TwoDecimalsCode);
    for (bool oldVariant : {false, true})
        for (int n = 1; n <= ScaleMemoryMap::ParameterCount; ++n) {
            const ScaleMemoryMap::Location where = ScaleMemoryMap::ParameterByte(n, oldVariant);
            Poke(where.Ram, where.Eeprom, ScaleMemoryMap::FactoryParameters[n - 1]);
        }
}

std::uint8_t SimMemory::Peek(std::uint8_t ram, std::uint16_t eeprom) const
{
    auto it = bytes.find(Key(ram, eeprom));
    return it == bytes.end() ? 0 : it->second;
}

void SimMemory::Poke(std::uint8_t ram, std::uint16_t eeprom, std::uint8_t value)
{
    bytes[Key(ram, eeprom)] = value;
}

QByteArray SimMemory::PeekBlock(std::uint8_t ram, std::uint16_t eeprom, int length) const
{
    QByteArray out;
    for (int i = 0; i < length; ++i)
        out.append(static_cast<char>(Peek(ram, static_cast<std::uint16_t>(eeprom + i))));
    return out;
}

void SimMemory::PokeBlock(std::uint8_t ram, std::uint16_t eeprom, const QByteArray &block)
{
    for (int i = 0; i < block.size(); ++i)
        Poke(ram, static_cast<std::uint16_t>(eeprom + i), static_cast<std::uint8_t>(block[i]));
}

QByteArray SimMemory::ToText() const
{
    QByteArray text = "# kv8sim memory: RAM EEPROM BYTE, hexadecimal\n";
    for (const auto &[key, value] : bytes) {
        char line[16];
        // The key's upper part is RAM and its low 16 bits EEPROM; e.g. RAM 83, EEPROM 00B9, value
        // 3 prints "83 00B9 03".
        std::snprintf(line, sizeof line, "%02X %04X %02X\n", static_cast<unsigned>(key >> 16),
                      static_cast<unsigned>(key & 0xFFFF), static_cast<unsigned>(value));
        text += line;
    }
    return text;
}

std::optional<SimMemory> SimMemory::FromText(const QByteArray &text, QString &error)
{
    SimMemory memory;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        int hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        // simplified collapses runs of whitespace to one space and trims the ends, so a blank or
        // comment-only line becomes one empty field and is skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 1 && fields[0].isEmpty())
            continue;
        unsigned ram = 0, eeprom = 0, value = 0;
        if (fields.size() != 3 || !ParseHexField(fields[0], 2, ram) || !ParseHexField(fields[1], 4, eeprom) ||
            !ParseHexField(fields[2], 2, value)) {
            // Line numbers count from 1 and include blank and comment lines; the first bad line
            // stops the parse.
            error = QStringLiteral("line %1: expected \"RR EEEE BB\" in hexadecimal").arg(i + 1);
            return std::nullopt;
        }
        memory.Poke(static_cast<std::uint8_t>(ram), static_cast<std::uint16_t>(eeprom),
                    static_cast<std::uint8_t>(value));
    }
    return memory;
}
