/*
 * Moves the head message one byte per transfer through the link's DataBuffer: the flag first, then
 * character positions 1 to 30 until a 0 ends the text. Write and Read mirror each other, so a text
 * shorter than 30 bytes is stored with one 0 after it and read back up to that 0. Progress
 * packages count character positions and jump to 30 once the end is reached.
 */
#include "settings/HeadMessageSteps.h"

#include "platform/GbkText.h"
#include "settings/HeadMessageText.h"

using namespace ScaleMemoryMap;

namespace HeadMessageSteps {

bool Write(TTransferSteps &steps, bool print, const QString &text, bool showPackages)
{
    IProgressSink &progress = steps.Progress();
    std::uint8_t *buffer = steps.Link().DataBuffer;
    if (!print) {
        // Without print only the flag is cleared; the stored characters are left as they were.
        buffer[0] = 0;
        return steps.Write(HeadMessageFlag, Msg::DownloadParameterError);
    }
    if (showPackages)
        progress.SetTotalPackages(HeadMessageLength);
    buffer[0] = HeadMessagePrint;
    if (!steps.Write(HeadMessageFlag, Msg::DownloadParameterError))
        return false;
    // ScaleBytes keeps only whole characters within 30 bytes, so bytes.size() is at most 30.
    const QByteArray bytes = HeadMessageText::ScaleBytes(text);
    for (int k = 1; k <= HeadMessageLength; ++k) {
        if (showPackages)
            progress.SetCurrentPackage(k);
        // Example: a 5-byte text fills positions 1 to 5, writes 0 at position 6 and stops. A
        // 30-byte text writes no ending 0.
        const bool ending = k > bytes.size();
        buffer[0] = ending ? 0 : static_cast<std::uint8_t>(bytes.at(k - 1));
        if (!steps.Write(HeadMessageChar(k), Msg::DownloadParameterError))
            return false;
        if (ending) {
            if (showPackages)
                progress.SetCurrentPackage(HeadMessageLength);
            break;
        }
    }
    return true;
}

bool Read(TTransferSteps &steps, bool &print, QString &text, bool showPackages)
{
    if (!steps.Read(HeadMessageFlag, Msg::UploadParameterError))
        return false;
    // Any flag value other than HeadMessagePrint means no printing, and text is then left
    // unchanged.
    print = steps.Link().DataBuffer[0] == HeadMessagePrint;
    if (!print)
        return true;
    QByteArray bytes;
    if (!ReadTextBytes(steps, bytes, showPackages))
        return false;
    // The bytes are decoded as GBK.
    text = GbkText::Decode(bytes);
    return true;
}

bool ReadTextBytes(TTransferSteps &steps, QByteArray &bytes, bool showPackages, Msg errorText)
{
    IProgressSink &progress = steps.Progress();
    if (showPackages)
        progress.SetTotalPackages(HeadMessageLength);
    bytes.clear();
    for (int k = 1; k <= HeadMessageLength; ++k) {
        if (showPackages)
            progress.SetCurrentPackage(k);
        if (!steps.Read(HeadMessageChar(k), errorText))
            return false;
        const std::uint8_t byte = steps.Link().DataBuffer[0];
        // The 0 ends the text and is not appended; without a 0, all 30 bytes are kept.
        if (byte == 0) {
            if (showPackages)
                progress.SetCurrentPackage(HeadMessageLength);
            break;
        }
        bytes.append(static_cast<char>(byte));
    }
    return true;
}

} // namespace HeadMessageSteps
