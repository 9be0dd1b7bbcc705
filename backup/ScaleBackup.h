#pragma once
// Everything a whole-scale backup holds: what the scale keeps for its operator, as the bytes it
// keeps them in, so that a restore puts back exactly what was read.

#include "link/ScaleMemoryMap.h"
#include "settings/ParameterBlock.h"

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <cstdint>

struct TScaleBackup {
    using TPLUImage = std::array<std::uint8_t, ScaleMemoryMap::PLUImageLength>;

    /// The identification byte of the scale the backup was taken from (never written back).
    std::uint8_t Identification = 0;
    /// When the backup was taken; only informs the reader.
    QDateTime Taken;
    /// The price decimal byte, all eight bits.
    std::uint8_t PriceDecimalByte = 0;
    /// PLU n (1..70) is PLUs[n - 1]: unit code, then the 24-bit price, high byte first.
    std::array<TPLUImage, ScaleMemoryMap::PLUCount> PLUs{};
    ParameterBlock Parameters;
    std::int32_t MachineNumber = 0;
    /// The head message print flag byte (0xAB print, 0 not).
    std::uint8_t HeadMessageFlag = 0;
    /// The head message bytes before the first 0: at most 30, none of them 0.
    QByteArray HeadMessage;

    /// True when the identification byte selects the OLD memory map.
    bool OldVariant() const { return Identification == ScaleMemoryMap::OldVariantId; }
    /// The same scale contents; the time taken is not compared.
    bool SameContent(const TScaleBackup &other) const;
};
