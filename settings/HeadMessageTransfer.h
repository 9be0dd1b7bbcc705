#pragma once
// The head message window's own transfers: the print flag and the 30-byte text alone, one
// connect and no identification read.

#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"
#include "settings/TransferOutcome.h"

#include <QString>

/// "DownLoad": with print set and an empty text nothing is sent (NeedsHeadMessage: the caller
/// shows "请设置头信息"); otherwise the flag and the text, behind progress. Done with the
/// progress closed; the caller then shows "Download Parameter OK!".
TTransferOutcome DownloadHeadMessage(TSLXBusComm &link, IProgressSink &progress, bool print,
                                     const QString &text);

/// "Upload": print follows the flag byte as soon as it is read; text is replaced only when the
/// flag says print and the bytes were read. Done with the progress closed; the caller then shows
/// "Upload Parameter OK!".
TTransferOutcome UploadHeadMessage(TSLXBusComm &link, IProgressSink &progress, bool &print, QString &text);
