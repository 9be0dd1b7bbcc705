/*
 * Loads both variants' sixteen sections at construction, plain first, then OLD. Each slot keeps a
 * masked location and, for a missing section or a non-numeric key, a problem text. Entry returns
 * the stored location. Problem reports a missing file, else the first unusable section in order
 * 1..16.
 */
#include "settings/ParameterMemoryMap.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace {

// The key's number, or nothing when it is missing or no number.
std::optional<int> ReadNumber(const TIniFile &ini, const QString &section, const QString &key)
{
    bool ok = false;
    // Base 10 only: "0x10" and empty text both give nothing.
    const int value = ini.ReadString(section, key, QString()).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

ParameterMemoryMap::ParameterMemoryMap(const QString &mapPath) : path(mapPath)
{
    // Recorded so that Problem can report the missing file before any section.
    fileFound = QFileInfo(path).isFile();
    const TIniFile ini(path);
    for (bool oldVariant : {false, true}) {
        for (int n = 1; n <= Count; ++n) {
            const QString section = SectionName(n, oldVariant);
            TSlot &slot = (oldVariant ? old : plain).at(static_cast<std::size_t>(n - 1));
            const std::optional<int> ram = ReadNumber(ini, section, QStringLiteral("ram"));
            const std::optional<int> eeprom = ReadNumber(ini, section, QStringLiteral("eeprom"));
            const int dataLength = ini.ReadInteger(section, QStringLiteral("datalen"), 1);
            // Values are masked: ram 0x1FF keeps 0xFF, a missing ram gives 0, and datalen defaults
            // to 1.
            slot.Where = {static_cast<std::uint8_t>(ram.value_or(0) & 0xFF),
                          static_cast<std::uint16_t>(eeprom.value_or(0) & 0xFFFF),
                          static_cast<std::uint8_t>(dataLength & 0xFF)};
            // A missing section takes precedence. When both keys are missing, the message names
            // "ram".
            if (!ini.SectionExists(section))
                slot.Problem = QStringLiteral("has no section \"%1\"").arg(section);
            else if (!ram || !eeprom)
                slot.Problem = QStringLiteral("section \"%1\" has no numeric \"%2\" key")
                                   .arg(section, ram ? QStringLiteral("eeprom") : QStringLiteral("ram"));
        }
    }
}

QString ParameterMemoryMap::PathIn(const QString &programDir)
{
    const QString name = QStringLiteral("KV8Ram.ini");
    const QString own = programDir + name;
    const QString shipped = QCoreApplication::applicationDirPath() + u'/' + name;
    // The shipped file is used only when programDir has no such entry at all; otherwise the own
    // path is returned even when it is not a file.
    return !QFileInfo(own).exists() && QFileInfo(shipped).isFile() ? shipped : own;
}

QString ParameterMemoryMap::SectionName(int n, bool oldVariant)
{
    // SectionName(3, true) gives "Config3OLD"; the plain variant appends nothing.
    return QStringLiteral("Config%1%2").arg(n).arg(oldVariant ? QStringLiteral("OLD") : QString());
}

ScaleMemoryMap::Location ParameterMemoryMap::Entry(int n, bool oldVariant) const
{
    return (oldVariant ? old : plain).at(static_cast<std::size_t>(n - 1)).Where;
}

QString ParameterMemoryMap::Problem(bool oldVariant, bool forDownload) const
{
    if (!fileFound)
        return QStringLiteral("%1 is missing: the parameter bytes have no place in the scale").arg(path);
    for (int n = 1; n <= Count; ++n) {
        const TSlot &slot = (oldVariant ? old : plain).at(static_cast<std::size_t>(n - 1));
        const QString section = SectionName(n, oldVariant);
        // The first section with a stored problem wins.
        if (!slot.Problem.isEmpty())
            return path + QLatin1Char(' ') + slot.Problem;
        // A datalen of 0 always fails. A datalen of 2 passes an upload but fails a download.
        if (slot.Where.Length == 0 || (forDownload && slot.Where.Length != 1))
            return QStringLiteral("%1: section \"%2\" has \"datalen\" %3; %4")
                .arg(path, section)
                .arg(slot.Where.Length)
                .arg(forDownload ? QStringLiteral("a download sends exactly 1 byte")
                                 : QStringLiteral("at least 1 byte is read"));
    }
    return {};
}
