#pragma once
// "Restore scale": writes a backup into the scale, the price decimal byte whole, and reads all of
// it back before it says OK. Talks only to the link and a progress sink.

#include "backup/ScaleBackup.h"
#include "link/Arvelencode.h"
#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"

#include <QString>
#include <cstdint>
#include <functional>

enum class TRestoreOutcome : std::uint8_t {
    Done,    ///< everything written and read back equal; the progress is closed
    Failed,  ///< a step failed (its error shown) or the operator cancelled
    Refused, ///< the scale is of the other identification and the restore was not confirmed
};

/// Asked, with the progress shown, when the backup was taken from a scale of the other
/// identification (OLD or plain); true restores anyway.
using TConfirmOtherScale = std::function<bool(const QString &question)>;

/// "This backup was taken from an OLD scale; the scale on the line is plain." and the reverse.
QString OtherScaleText(bool backupOld, bool scaleOld);

/// Runs the restore behind progress: Show, the exchange, Close. After the identification read, a
/// scale of the other identification is asked about (confirm; when refused the link is closed
/// with CmdDisconnect and nothing is written). KV8Ram.ini of programDir must name a one-byte place
/// for every parameter byte of the scale's variant, checked before the first write. Then every
/// item is written (one package each, the sale block stamp kept as a PLU download keeps it), and
/// every item is read back; items that differ are written once more and read again, and one
/// that still differs fails the restore naming it. A failed step shows its error text and waits
/// for the operator; after Cancel it ends silently. Nothing written is undone.
TRestoreOutcome RestoreScale(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec,
                             const QString &programDir, const TScaleBackup &backup,
                             const TConfirmOtherScale &confirm);
