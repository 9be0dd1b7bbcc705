/*
 * Turns a backup into the ordered writes of a restore: the price decimal byte, each PLU image,
 * each config byte at the map's entry for the scale's variant, the machine number, and the head
 * message. Each item carries the name shown with its progress package and its locations with the
 * bytes to write there.
 */
#include "backup/BackupItems.h"

using namespace ScaleMemoryMap;

namespace {

QByteArray OneByte(std::uint8_t byte)
{
    return QByteArray(1, static_cast<char>(byte));
}

TBackupItem HeadMessageItem(const TScaleBackup &backup)
{
    TBackupItem item{QStringLiteral("The head message"),
                     {{HeadMessageFlag, OneByte(backup.HeadMessageFlag)}}};
    // One part per byte, at HeadMessageChar(k) for k from 1. Example: "AB" gives the flag, 'A' at
    // char 1, 'B' at char 2, and then 0 at char 3.
    for (int k = 1; k <= backup.HeadMessage.size(); ++k)
        item.Parts.push_back({HeadMessageChar(k), backup.HeadMessage.mid(k - 1, 1)});
    // A message of the full length gets no ending 0.
    if (backup.HeadMessage.size() < HeadMessageLength)
        item.Parts.push_back({HeadMessageChar(static_cast<int>(backup.HeadMessage.size()) + 1), OneByte(0)});
    return item;
}

} // namespace

QByteArray MachineNumberBytes(std::int32_t number)
{
    // Unsigned, so a negative number shifts without sign extension: 0x01020304 gives 01 02 03 04,
    // and -1 gives FF FF FF FF.
    const auto value = static_cast<std::uint32_t>(number);
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
    return bytes;
}

std::vector<TBackupItem> BackupItems(const TScaleBackup &backup, const ParameterMemoryMap &map,
                                     bool oldVariant)
{
    std::vector<TBackupItem> items;
    items.reserve(BackupItemCount);
    items.push_back({QStringLiteral("The price decimal byte"),
                     {{PriceDecimalByte(oldVariant), OneByte(backup.PriceDecimalByte)}}});
    for (int n = 1; n <= PLUCount; ++n) {
        // at() throws when the backup holds fewer than PLUCount images.
        const TScaleBackup::TPLUImage &image = backup.PLUs.at(static_cast<std::size_t>(n - 1));
        const QByteArray bytes(reinterpret_cast<const char *>(image.data()), PLUImageLength);
        items.push_back({QStringLiteral("PLU %1").arg(n), {{PLU(n), bytes}}});
    }
    for (int n = 1; n <= ParameterBlock::Count; ++n)
        items.push_back({ParameterMemoryMap::SectionName(n, false),
                         {{map.Entry(n, oldVariant), OneByte(backup.Parameters.Config(n))}}});
    items.push_back(
        {QStringLiteral("The machine number"), {{MachineNumber, MachineNumberBytes(backup.MachineNumber)}}});
    items.push_back(HeadMessageItem(backup));
    return items;
}
