/*
 * Ends a transfer: a warning titled with the window's title when the head message is missing, an
 * information box with the download or upload text when done, nothing otherwise.
 */
#include "app/TransferOutcomeBox.h"

#include "app/Dialogs.h"
#include "link/MessageTable.h"

#include <QWidget>

void ShowTransferOutcome(QWidget *parent, TTransferOutcome outcome, bool download)
{
    if (outcome == TTransferOutcome::NeedsHeadMessage)
        Dialogs().MessageBox(parent, TMsgDlgType::Warning, parent->windowTitle(),
                             MsgText(Msg::SetHeadMessage), mbOK);
    else if (outcome == TTransferOutcome::Done)
        Dialogs().MessageBox(parent, TMsgDlgType::Information, QStringLiteral("Information"),
                             MsgText(download ? Msg::DownloadParameterOK : Msg::UploadParameterOK), mbOK);
}
