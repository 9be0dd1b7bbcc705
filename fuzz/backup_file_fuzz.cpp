// Backup files: any bytes read as a backup file, refused with its problems or accepted, without
// a crash; an accepted backup written again and read back gives the same contents and text.

#include "FuzzSupport.h"
#include "backup/ScaleBackupFile.h"
#include "platform/FileError.h"

#include <QLocale>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLocale::setDefault(QLocale::c());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = FuzzSupport::WriteScratch(
        "in.ini", QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    TScaleBackup backup;
    try {
        backup = ReadScaleBackupFile(input);
    } catch (const EScaleBackupFileError &e) {
        FUZZ_CHECK(!e.Problems().isEmpty());
        return 0;
    }
    const QString written = FuzzSupport::ScratchDir() + QStringLiteral("written.ini");
    WriteScaleBackupFile(written, backup);
    const TScaleBackup again = ReadScaleBackupFile(written);
    FUZZ_CHECK(again.SameContent(backup));
    FUZZ_CHECK(ScaleBackupText(again) == ScaleBackupText(backup));
    return 0;
}
