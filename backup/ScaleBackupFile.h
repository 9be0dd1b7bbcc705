#pragma once
// The backup file: INI-style text in GBK with CR LF, readable and editable by a person.
//
//   [Scale]        Identification, Date, PriceDecimalByte (bytes in decimal)
//   [PLU]          PLU1 .. PLU70 as "12.50 kg" (BackupPLUValue)
//   [Parameters]   Config1 .. Config16 (decimal), MachineNumber (signed decimal)
//   [HeadMessage]  Flag (171 print, 0 not), Text in quotes, or Bytes in hexadecimal when the
//                  scale's bytes are no plain GBK text
//
// Nothing in it depends on the port or the file's name: backups of two equal scales differ
// only in their Date line.

#include "backup/ScaleBackup.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

/// A backup file that cannot be restored as it stands: every problem, each naming its section and
/// key, one per line.
class EScaleBackupFileError : public std::runtime_error {
public:
    explicit EScaleBackupFileError(const QStringList &problems);
    const QStringList &Problems() const { return problems; }
    QString Text() const { return QString::fromUtf8(what()); }

private:
    QStringList problems;
};

/// The file's text for backup, lines ending with CR LF.
QString ScaleBackupText(const TScaleBackup &backup);

/// Writes the file all at once (temporary file and rename); EInOutError when it cannot.
void WriteScaleBackupFile(const QString &path, const TScaleBackup &backup);

/// Reads and checks the whole file. EInOutError when it cannot be read or is no regular file;
/// EScaleBackupFileError with every problem found. The Date line may be missing or free text.
TScaleBackup ReadScaleBackupFile(const QString &path);
