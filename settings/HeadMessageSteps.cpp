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
        buffer[0] = 0;
        return steps.Write(HeadMessageFlag, Msg::DownloadParameterError);
    }
    if (showPackages)
        progress.SetTotalPackages(HeadMessageLength);
    buffer[0] = HeadMessagePrint;
    if (!steps.Write(HeadMessageFlag, Msg::DownloadParameterError))
        return false;
    const QByteArray bytes = HeadMessageText::ScaleBytes(text);
    for (int k = 1; k <= HeadMessageLength; ++k) {
        if (showPackages)
            progress.SetCurrentPackage(k);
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
    IProgressSink &progress = steps.Progress();
    if (!steps.Read(HeadMessageFlag, Msg::UploadParameterError))
        return false;
    print = steps.Link().DataBuffer[0] == HeadMessagePrint;
    if (!print)
        return true;
    if (showPackages)
        progress.SetTotalPackages(HeadMessageLength);
    QByteArray bytes;
    for (int k = 1; k <= HeadMessageLength; ++k) {
        if (showPackages)
            progress.SetCurrentPackage(k);
        if (!steps.Read(HeadMessageChar(k), Msg::UploadParameterError))
            return false;
        const std::uint8_t byte = steps.Link().DataBuffer[0];
        if (byte == 0) {
            if (showPackages)
                progress.SetCurrentPackage(HeadMessageLength);
            break;
        }
        bytes.append(static_cast<char>(byte));
    }
    text = GbkText::Decode(bytes);
    return true;
}

} // namespace HeadMessageSteps
