/*
 * Runs the head message window's download and upload. Each builds a TTransferSteps over the link,
 * the progress sink and a codec, shows progress and connects, then lets HeadMessageSteps move the
 * print flag and text before Finish; any failing step gives Failed.
 */
#include "settings/HeadMessageTransfer.h"

#include "link/Arvelencode.h"
#include "settings/HeadMessageSteps.h"

namespace {

TTransferOutcome Outcome(bool done)
{
    return done ? TTransferOutcome::Done : TTransferOutcome::Failed;
}

} // namespace

TTransferOutcome DownloadHeadMessage(TSLXBusComm &link, IProgressSink &progress, bool print,
                                     const QString &text)
{
    // A print request with no text returns before progress is shown or the link is touched.
    if (print && text.isEmpty())
        return TTransferOutcome::NeedsHeadMessage;
    TArvelencode codec; // the steps want one; the head message needs no field encoding
    TTransferSteps steps(link, progress, codec);
    progress.Show();
    progress.SetStatus(MsgText(Msg::Connect), false);
    // A failed connect skips the write and Finish.
    if (!steps.Connect())
        return TTransferOutcome::Failed;
    progress.SetStatus(MsgText(Msg::DownloadParameter), false);
    // The && chain runs Finish only after Write has succeeded.
    return Outcome(HeadMessageSteps::Write(steps, print, text, true) && steps.Finish());
}

TTransferOutcome UploadHeadMessage(TSLXBusComm &link, IProgressSink &progress, bool &print, QString &text)
{
    TArvelencode codec;
    TTransferSteps steps(link, progress, codec);
    progress.Show();
    progress.SetStatus(MsgText(Msg::Connect), false);
    // The && chain reads only after Connect succeeds, and finishes only after the read succeeds.
    return Outcome(steps.Connect() && HeadMessageSteps::Read(steps, print, text, true) && steps.Finish());
}
