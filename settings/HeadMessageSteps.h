#pragma once
// Writing and reading the head message and its print flag, as both the parameter transfer and
// the head message window do it. Each returns false after its step's error text.

#include "plu/TransferSteps.h"

#include <QString>

namespace HeadMessageSteps {

/// With print: 0xAB at the flag, then the text's bytes (its first whole characters within 30
/// bytes of GBK) and one ending 0 when it is shorter than 30 bytes. Without print: one 0 at the
/// flag. With showPackages the text's bytes count packages 1..30, the last set to 30.
/// "Download Parameter...Error!" on failure.
bool Write(TTransferSteps &steps, bool print, const QString &text, bool showPackages);

/// Reads the flag (print := flag is 0xAB); when it is set, reads bytes until a 0 or 30 bytes and
/// sets text to them; otherwise text is left alone. print is set as soon as the flag is read.
/// "Upload Parameter...Error!" on failure.
bool Read(TTransferSteps &steps, bool &print, QString &text, bool showPackages);

/// Reads the text's bytes, whatever the flag says, until a 0 (not kept) or 30 bytes.
/// "Upload Parameter...Error!" on failure, or errorText when given.
bool ReadTextBytes(TTransferSteps &steps, QByteArray &bytes, bool showPackages,
                   Msg errorText = Msg::UploadParameterError);

} // namespace HeadMessageSteps
