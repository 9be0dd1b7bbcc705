/*
 * Reads a backup file back into a TScaleBackup and collects every problem rather than stopping at
 * the first. ReadScaleBackupFile first checks that the path is a readable regular file of at most
 * 1 MiB. TBackupFileReader then takes each key, which must appear exactly once under a
 * case-insensitive match. A missing or repeated key, or a bad value, is noted as "[section] key:
 * text", and one EScaleBackupFileError carrying all of them is thrown at the end. Any field that
 * is not read keeps its default of zero.
 */
#include "backup/BackupPLUValue.h"
#include "backup/ScaleBackupFile.h"
#include "link/ScaleMemoryMap.h"
#include "platform/FileError.h"
#include "platform/GbkText.h"
#include "platform/IniFile.h"
#include "settings/HeadMessageText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

// Far more than any backup takes; a larger file is something else.
constexpr qint64 LargestFile = qint64{1024} * 1024;

const QString ScaleSection = QStringLiteral("Scale");
const QString PLUSection = QStringLiteral("PLU");
const QString ParameterSection = QStringLiteral("Parameters");
const QString HeadSection = QStringLiteral("HeadMessage");

void CheckReadable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw EInOutError::FromErrno(ENOENT);
    if (info.isDir())
        throw EInOutError::FromErrno(EISDIR);
    // Not a FIFO or a device, which could block the read; and a file TIniFile can read.
    if (!info.isFile() || !info.isReadable())
        throw EInOutError::FromErrno(EACCES);
    // An oversized file is reported as a backup file problem, not as an EInOutError, and nothing
    // of it is read.
    if (info.size() > LargestFile)
        throw EScaleBackupFileError(
            {QStringLiteral("%1 bytes is far more than a backup file holds").arg(info.size())});
}

class TBackupFileReader {
public:
    explicit TBackupFileReader(const QString &path) : ini(path) {}

    TScaleBackup Read()
    {
        Byte(ScaleSection, QStringLiteral("Identification"), backup.Identification);
        // Date bypasses Value, so a missing, repeated or unparsable Date raises no problem and
        // only leaves Taken invalid.
        backup.Taken = QDateTime::fromString(ini.ReadString(ScaleSection, QStringLiteral("Date"), QString()),
                                             QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const bool priceByte =
            Byte(ScaleSection, QStringLiteral("PriceDecimalByte"), backup.PriceDecimalByte);
        // Without a valid price decimal byte the PLU decimals are unknown, so the PLU lines are
        // neither parsed nor reported.
        if (priceByte)
            ReadPLUs();
        for (int n = 1; n <= ParameterBlock::Count; ++n)
            Byte(ParameterSection, QStringLiteral("Config%1").arg(n), backup.Parameters.Config(n));
        ReadMachineNumber();
        Byte(HeadSection, QStringLiteral("Flag"), backup.HeadMessageFlag);
        ReadHeadMessage();
        if (!problems.isEmpty())
            throw EScaleBackupFileError(problems);
        return backup;
    }

private:
    void Problem(const QString &section, const QString &key, const QString &text)
    {
        problems << QStringLiteral("[%1] %2: %3").arg(section, key, text);
    }

    bool Given(const QString &section, const QString &key) const
    {
        // Presence is tested case-insensitively; how often the key occurs is checked later by
        // Value.
        return ini.ReadSection(section).contains(key, Qt::CaseInsensitive);
    }

    // The value of a key given exactly once; nothing after noting why not.
    std::optional<QString> Value(const QString &section, const QString &key)
    {
        const QStringList keys = ini.ReadSection(section);
        // "PLU1" and "plu1" in one section both count, and that key is then reported as "given 2
        // times".
        const auto count = std::count_if(keys.cbegin(), keys.cend(), [&key](const QString &given) {
            return given.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (count == 0)
            Problem(section, key, QStringLiteral("missing"));
        else if (count > 1)
            Problem(section, key, QStringLiteral("given %1 times").arg(count));
        else
            return ini.ReadString(section, key, QString());
        return std::nullopt;
    }

    bool Byte(const QString &section, const QString &key, std::uint8_t &byte)
    {
        const std::optional<QString> text = Value(section, key);
        if (!text)
            return false;
        bool ok = false;
        // Base 10 only: "-1" and "0x10" fail to convert, and "256" converts but is rejected by the
        // range test.
        const uint value = text->toUInt(&ok, 10);
        if (!ok || value > 0xFF) {
            Problem(section, key, QStringLiteral("\"%1\" is not a byte value 0 to 255").arg(*text));
            return false;
        }
        // On any failure the byte is left untouched and keeps its default of 0.
        byte = static_cast<std::uint8_t>(value);
        return true;
    }

    void ReadPLUs()
    {
        const int decimals = BackupPLUValue::Decimals(backup.PriceDecimalByte);
        for (int n = 1; n <= ScaleMemoryMap::PLUCount; ++n) {
            const QString key = QStringLiteral("PLU%1").arg(n);
            const std::optional<QString> text = Value(PLUSection, key);
            QString why;
            if (text &&
                !BackupPLUValue::Parse(*text, decimals, backup.PLUs.at(static_cast<std::size_t>(n - 1)), why))
                Problem(PLUSection, key, why);
        }
    }

    void ReadMachineNumber()
    {
        const QString key = QStringLiteral("MachineNumber");
        const std::optional<QString> text = Value(ParameterSection, key);
        if (!text)
            return;
        bool ok = false;
        // toInt fails for values outside 32 bits, such as 2147483648, and then stores 0 while the
        // problem is noted.
        backup.MachineNumber = text->toInt(&ok, 10);
        if (!ok)
            Problem(ParameterSection, key,
                    QStringLiteral("\"%1\" is not a whole number that fits 32 bits").arg(*text));
    }

    void ReadHeadMessage()
    {
        const bool text = Given(HeadSection, QStringLiteral("Text"));
        const bool bytes = Given(HeadSection, QStringLiteral("Bytes"));
        // Equal flags mean both keys or neither is given; either way the problem is reported under
        // Text.
        if (text == bytes) {
            Problem(HeadSection, QStringLiteral("Text"),
                    text ? QStringLiteral("given together with Bytes; keep one of them")
                         : QStringLiteral("missing"));
            return;
        }
        if (text)
            ReadHeadText();
        else
            ReadHeadBytes();
    }

    void ReadHeadText()
    {
        const QString key = QStringLiteral("Text");
        const std::optional<QString> text = Value(HeadSection, key);
        if (!text)
            return;
        // The encodability test comes before the length test, because ByteLength counts GBK bytes.
        if (!HeadMessageText::CanEncode(*text))
            Problem(HeadSection, key, QStringLiteral("has characters GBK cannot hold"));
        else if (HeadMessageText::ByteLength(*text) > HeadMessageText::MaxBytes)
            Problem(HeadSection, key,
                    QStringLiteral("takes %1 bytes; the scale holds %2 (a Chinese character takes 2)")
                        .arg(HeadMessageText::ByteLength(*text))
                        .arg(HeadMessageText::MaxBytes));
        else
            backup.HeadMessage = GbkText::Encode(*text);
    }

    void ReadHeadBytes()
    {
        const QString key = QStringLiteral("Bytes");
        const std::optional<QString> text = Value(HeadSection, key);
        if (!text)
            return;
        // Each pair of hex digits must be followed by spaces or the end of the text: "41 42" and
        // "41 " pass, "4142" fails. An empty value passes and gives an empty head message.
        static const QRegularExpression form(QStringLiteral("^([0-9A-Fa-f]{2}( +|$))*$"));
        // Conversion runs before the pattern test, but its result is used only when the pattern
        // matched.
        const QByteArray bytes = QByteArray::fromHex(text->toLatin1());
        if (!form.match(*text).hasMatch())
            Problem(HeadSection, key,
                    QStringLiteral("\"%1\" is not bytes in hexadecimal (\"41 42\")").arg(*text));
        else if (bytes.size() > HeadMessageText::MaxBytes)
            Problem(HeadSection, key,
                    QStringLiteral("has %1 bytes; the scale holds %2")
                        .arg(bytes.size())
                        .arg(HeadMessageText::MaxBytes));
        else if (bytes.contains('\0'))
            Problem(HeadSection, key, QStringLiteral("has a 00 byte, which would end the text"));
        else
            backup.HeadMessage = bytes;
    }

    TIniFile ini;
    TScaleBackup backup;
    QStringList problems;
};

} // namespace

TScaleBackup ReadScaleBackupFile(const QString &path)
{
    CheckReadable(path);
    return TBackupFileReader(path).Read();
}
