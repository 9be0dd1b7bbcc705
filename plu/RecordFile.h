#pragma once
// Record.txt in the program's folder: a GBK header line "重量\t单重\t数量" (weight, unit weight,
// quantity) and lines of live values appended to it. File errors raise EInOutError.

#include <QString>

/// The path of Record.txt in folder.
QString RecordFilePath(const QString &folder);

/// Creates Record.txt in folder holding only its header line and CR LF; an existing file is
/// left untouched.
void CreateRecordFile(const QString &folder);

/// Appends weight, TAB, unit weight, TAB, quantity, CR LF, each trimmed of blanks and control
/// characters, as GBK. A missing file is first created with its header, so no line is lost.
void AppendRecordLine(const QString &folder, const QString &weight, const QString &unitWeight,
                      const QString &quantity);
