#pragma once
// A backup as the locations a restore writes and reads back, one item per package of progress:
// the price decimal byte, PLU 1..70, Config1..Config16, the machine number, the head message.

#include "backup/ScaleBackup.h"
#include "link/ScaleMemoryMap.h"
#include "settings/ParameterMemoryMap.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct TBackupItem {
    struct TPart {
        ScaleMemoryMap::Location Where;
        QByteArray Bytes; ///< Where.Length bytes
    };
    QString Name; ///< for the operator: "PLU 5", "Config3", "The machine number"
    std::vector<TPart> Parts;
};

/// The number of items, and so of packages, of a backup or a restore.
constexpr int BackupItemCount = 1 + ScaleMemoryMap::PLUCount + ParameterBlock::Count + 2;

/// The items of backup in the order a restore writes them, at the places of the scale being
/// restored (its map variant). The head message is its flag, its bytes and, when it is shorter
/// than 30 bytes, the ending 0. Every parameter entry of the map must have "datalen" 1.
std::vector<TBackupItem> BackupItems(const TScaleBackup &backup, const ParameterMemoryMap &map,
                                     bool oldVariant);

/// The machine number as the scale holds it: four bytes, high byte first.
QByteArray MachineNumberBytes(std::int32_t number);
