#pragma once
// Appending to a text file that grows line by line (the day files of the sale report).

#include <QByteArray>
#include <QString>

namespace AppendFile {

/// Appends bytes to the file at path, creating it (mode 0644) when it does not exist. Either all
/// bytes are added or, when a write fails part-way (a full disk), the file is cut back to its
/// old length, so no half line stays behind. Throws EInOutError with the operator's text for
/// the failing step.
void Append(const QString &path, const QByteArray &bytes);

} // namespace AppendFile
