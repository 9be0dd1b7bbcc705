#pragma once
// Text files are GBK (code page 936) on disk and QString in memory.

#include <QByteArray>
#include <QString>

namespace GbkText {

/// Decodes file bytes: UTF-8 when they start with a UTF-8 byte-order mark (which is dropped),
/// GBK otherwise. Bytes that are not valid GBK become U+FFFD; nothing is lost silently beyond that.
QString Decode(const QByteArray &bytes);

/// Whether GBK holds every character of text, so that Encode keeps it as it is.
bool CanEncode(const QString &text);

/// Encodes text as GBK. A character GBK cannot hold becomes '?'.
QByteArray Encode(const QString &text);

} // namespace GbkText
