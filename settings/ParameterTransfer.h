#pragma once
// "DownLoad" and "Upload" of the parameter editor: the sixteen parameter bytes at the places
// KV8Ram.ini names (the identification read chooses its variant), the machine number and the
// head message, behind a progress sink, with the working file config.ini written at the
// documented moments.

#include "link/Arvelencode.h"
#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"
#include "settings/ParameterSettings.h"
#include "settings/TransferOutcome.h"

#include <QString>

/// Writes settings to the working file of programDir first (EIniFileException when it cannot,
/// with nothing sent). Then, unless printing is on with an empty head message
/// (NeedsHeadMessage), sends everything behind progress. A memory map that does not name a
/// place for every byte of the chosen variant stops the download before any write, with an
/// error naming the file and the section. Done with the progress closed; the caller then shows
/// "Download Parameter OK!".
TTransferOutcome DownloadParameters(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec,
                                    const ParameterSettings &settings, const QString &programDir);

/// Reads everything behind progress, writing each parameter byte to the working file as it
/// arrives; then unpacks the bytes into settings, writes the refreshed values to the working file
/// and reloads settings from it. The machine number, the print switch and the head message in
/// settings take what was read also when a later step fails. A working file that cannot be
/// written closes the progress and raises EIniFileException. Done with the progress closed; the
/// caller then shows "Upload Parameter OK!".
TTransferOutcome UploadParameters(TSLXBusComm &link, IProgressSink &progress, ParameterSettings &settings,
                                  const QString &programDir);
