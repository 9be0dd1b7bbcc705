#pragma once
// The head message as the scale holds it: at most 30 bytes of GBK, a double-byte character
// counting two and never cut in half.

#include <QByteArray>
#include <QString>

namespace HeadMessageText {

/// The field's size in bytes.
constexpr int MaxBytes = 30;

/// The number of GBK bytes text takes.
int ByteLength(const QString &text);
/// True when every character of text has a GBK form (and none is a 0 character, which would end
/// the text on the scale).
bool CanEncode(const QString &text);
/// The longest front part of text, in whole characters, whose GBK form fits maxBytes.
QString FitWhole(const QString &text, int maxBytes = MaxBytes);
/// The GBK bytes the scale gets: FitWhole of text, encoded.
QByteArray ScaleBytes(const QString &text);

} // namespace HeadMessageText
