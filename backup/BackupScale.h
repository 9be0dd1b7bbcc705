#pragma once
// "Backup scale": reads everything the scale keeps for its operator into a TScaleBackup. Talks
// only to the link and a progress sink; the scale is not changed.

#include "backup/ScaleBackup.h"
#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"

#include <QString>

/// Runs the backup behind progress: Show, the exchange, Close, one package per item. The
/// identification byte chooses where KV8Ram.ini of programDir (PathIn) puts the parameter bytes;
/// a map that names no place for them stops the backup before they are read. A failed step shows
/// its error text and waits for the operator; after Cancel it ends silently. Returns true with
/// backup filled (Taken the current time) and the progress closed.
bool BackupScale(TSLXBusComm &link, IProgressSink &progress, const QString &programDir, TScaleBackup &backup);
