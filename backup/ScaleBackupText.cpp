/*
 * Builds the backup file's text in a fixed line order and writes it GBK-encoded through
 * AtomicFile. PLU prices use the decimals that PriceDecimalByte gives, as the reader expects. The
 * head message goes out as quoted Text when its bytes survive a GBK round trip, and as spaced
 * hexadecimal Bytes otherwise, so ReadScaleBackupFile gets the same bytes back either way.
 */
#include "backup/BackupPLUValue.h"
#include "backup/ScaleBackupFile.h"
#include "platform/AtomicFile.h"
#include "platform/GbkText.h"

#include <algorithm>

namespace {

// Bytes that a text line would not give back: no GBK text, or control characters.
bool NeedsHex(const QByteArray &bytes)
{
    // The cast matters because char may be signed; without it GBK lead bytes of 0x80 and above
    // would count as control characters.
    const auto control = [](char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; };
    if (std::any_of(bytes.cbegin(), bytes.cend(), control))
        return true;
    // Bytes that change on a decode and re-encode round trip cannot be written as text, so they go
    // out as hexadecimal.
    return GbkText::Encode(GbkText::Decode(bytes)) != bytes;
}

void AddHeadMessage(QStringList &lines, const TScaleBackup &backup)
{
    lines << QStringLiteral("[HeadMessage]") << QStringLiteral("Flag=%1").arg(backup.HeadMessageFlag);
    if (NeedsHex(backup.HeadMessage))
        lines << QStringLiteral("Bytes=") + QString::fromLatin1(backup.HeadMessage.toHex(' ').toUpper());
    else
        // Quoted, so blanks at either end survive.
        lines << QStringLiteral("Text=\"%1\"").arg(GbkText::Decode(backup.HeadMessage));
}

} // namespace

EScaleBackupFileError::EScaleBackupFileError(const QStringList &problems)
    : std::runtime_error(problems.join(u'\n').toStdString()), problems(problems)
{
}

QString ScaleBackupText(const TScaleBackup &backup)
{
    QStringList lines{
        QStringLiteral("; KV8 scale backup. Prices carry the decimals of the price decimal code (the low"),
        QStringLiteral("; four bits of PriceDecimalByte); a unit is kg, Pzs or the scale's unit code."),
        QStringLiteral("[Scale]"),
        QStringLiteral("Identification=%1").arg(backup.Identification),
        QStringLiteral("Date=") + backup.Taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        QStringLiteral("PriceDecimalByte=%1").arg(backup.PriceDecimalByte),
        QStringLiteral("[PLU]"),
    };
    const int decimals = BackupPLUValue::Decimals(backup.PriceDecimalByte);
    for (int n = 1; n <= ScaleMemoryMap::PLUCount; ++n)
        lines << QStringLiteral("PLU%1=").arg(n) +
                     BackupPLUValue::Format(backup.PLUs.at(static_cast<std::size_t>(n - 1)), decimals);
    lines << QStringLiteral("[Parameters]");
    for (int n = 1; n <= ParameterBlock::Count; ++n)
        lines << QStringLiteral("Config%1=%2").arg(n).arg(backup.Parameters.Config(n));
    // Written as signed decimal, so -1 appears as "-1"; the reader's toInt takes it back.
    lines << QStringLiteral("MachineNumber=%1").arg(backup.MachineNumber);
    AddHeadMessage(lines, backup);
    // The last line ends with CR LF as well.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void WriteScaleBackupFile(const QString &path, const TScaleBackup &backup)
{
    AtomicFile::Write(path, GbkText::Encode(ScaleBackupText(backup)));
}
