#pragma once
// Whole-file writes that never leave a half-written file behind.

#include <QByteArray>
#include <QString>

namespace AtomicFile {

/// Writes bytes to a temporary file in the same folder, flushes it and renames it over path.
/// An existing file that may not be written (no write permission, or no write bit at all, which
/// also holds for root) is refused with "File access denied". On failure the old file is untouched, the temporary file is removed, and EInOutError is
/// thrown with the operator's text for the failing step.
void Write(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile
