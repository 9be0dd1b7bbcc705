#pragma once
// Where the scale keeps the sixteen parameter bytes: KV8Ram.ini beside the program, sections
// "Config1" .. "Config16" and their OLD variants "Config1OLD" .. "Config16OLD", keys "ram",
// "eeprom" and "datalen". Read anew for every transfer, never written.

#include "link/ScaleMemoryMap.h"

#include <QString>
#include <array>

class ParameterMemoryMap {
public:
    /// Reads path; a missing file gives a map that names no location.
    explicit ParameterMemoryMap(const QString &path);

    /// "KV8Ram.ini" in programDir (ending with a separator); when that folder has none (a
    /// --dir folder of settings only), the one shipped beside the running program, if any.
    static QString PathIn(const QString &programDir);
    /// "Config" + n, then "OLD" for the OLD variant.
    static QString SectionName(int n, bool oldVariant);

    /// Entry n (1..16) of a variant: "ram" (low 8 bits, 0 when missing), "eeprom" (low 16 bits, 0
    /// when missing) and "datalen" (low 8 bits, 1 when missing).
    ScaleMemoryMap::Location Entry(int n, bool oldVariant) const;

    /// Why the variant cannot be used, naming the file and the section; empty when it can. Every
    /// section needs numeric "ram" and "eeprom" keys and a "datalen" of at least 1; a download,
    /// which prepares one byte per entry, needs a "datalen" of exactly 1.
    QString Problem(bool oldVariant, bool forDownload) const;

private:
    struct TSlot {
        ScaleMemoryMap::Location Where{0, 0, 1};
        QString Problem;
    };
    static constexpr int Count = 16;
    bool fileFound = false;
    QString path;
    std::array<TSlot, Count> plain, old;
};
