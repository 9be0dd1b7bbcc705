/*
 * Writes a TScaleBackup into the scale and reads all of it back. RestoreScale shows progress, and
 * Open connects, reads the identification and asks confirm when the scale's variant differs from
 * the backup's. Restore then reconnects, checks that the parameter map is complete, turns the
 * backup into items with BackupItems and runs ReadStamp, WriteItems, WriteStamp, VerifyItems and
 * Finish in that order, stopping at the first failure. Each part's bytes pass through the link's
 * DataBuffer: they are staged there before a write and compared there after a read.
 */
#include "backup/RestoreScale.h"

#include "backup/BackupItems.h"
#include "plu/TransferSteps.h"
#include "settings/ParameterMemoryMap.h"

#include <algorithm>
#include <cstring>

namespace {

QString VariantName(bool oldVariant)
{
    // Only the scale's side of the question uses this bare name; the backup's side carries its
    // article.
    return oldVariant ? QStringLiteral("OLD") : QStringLiteral("plain");
}

bool WriteItem(TTransferSteps &steps, const TBackupItem &item)
{
    for (const TBackupItem::TPart &part : item.Parts) {
        // The part's bytes are staged in the link's shared buffer just before the Write that sends
        // that part's location.
        std::memcpy(steps.Link().DataBuffer, part.Bytes.constData(),
                    static_cast<std::size_t>(part.Bytes.size()));
        if (!steps.Write(part.Where, Msg::RestoreScaleError))
            return false;
    }
    return true;
}

bool ReadItemDiffers(TTransferSteps &steps, const TBackupItem &item, bool &differs)
{
    differs = false;
    for (const TBackupItem::TPart &part : item.Parts) {
        if (!steps.Read(part.Where, Msg::RestoreScaleError))
            return false;
        // The comparison covers only the part's own length, and later parts are still read after a
        // difference, so the whole item is always read back.
        differs = differs || std::memcmp(steps.Link().DataBuffer, part.Bytes.constData(),
                                         static_cast<std::size_t>(part.Bytes.size())) != 0;
    }
    return true;
}

bool WriteItems(TTransferSteps &steps, const std::vector<TBackupItem> &items)
{
    IProgressSink &progress = steps.Progress();
    progress.SetTotalPackages(static_cast<int>(items.size()));
    progress.SetStatus(MsgText(Msg::RestoreScale), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        progress.SetCurrentPackage(static_cast<int>(i) + 1);
        if (!WriteItem(steps, items[i]))
            return false;
    }
    return true;
}

/// Reads every item back; those that differ are written again and read once more.
bool VerifyItems(TTransferSteps &steps, const std::vector<TBackupItem> &items)
{
    IProgressSink &progress = steps.Progress();
    progress.SetTotalPackages(static_cast<int>(items.size()));
    progress.SetStatus(MsgText(Msg::VerifyScale), false);
    // Pointers into items, which outlives this function's use of them; only items that differed
    // are kept.
    std::vector<const TBackupItem *> differing;
    for (std::size_t i = 0; i < items.size(); ++i) {
        progress.SetCurrentPackage(static_cast<int>(i) + 1);
        bool differs = false;
        if (!ReadItemDiffers(steps, items[i], differs))
            return false;
        if (differs)
            differing.push_back(&items[i]);
    }
    // all_of stops at the first rewrite that fails, and the verification fails with it.
    if (!std::all_of(differing.cbegin(), differing.cend(),
                     [&steps](const TBackupItem *item) { return WriteItem(steps, *item); }))
        return false;
    for (const TBackupItem *item : differing) {
        bool differs = false;
        if (!ReadItemDiffers(steps, *item, differs))
            return false;
        // The first item still differing after its second write ends the restore with its name;
        // any items after it are not read again.
        if (differs)
            return steps.Fail(MsgText(Msg::RestoreDiffers).arg(item->Name));
    }
    return true;
}

/// Connect, identification read, the question about a scale of the other identification.
TRestoreOutcome Open(TTransferSteps &steps, const TScaleBackup &backup, const TConfirmOtherScale &confirm)
{
    steps.Progress().SetStatus(MsgText(Msg::Connect), false);
    if (!steps.Connect() || !steps.ReadIdentification())
        return TRestoreOutcome::Failed;
    // An empty confirm counts as a refusal. A refused restore still runs Finish, and a Finish that
    // fails turns Refused into Failed.
    if (steps.OldVariant() != backup.OldVariant() &&
        !(confirm && confirm(OtherScaleText(backup.OldVariant(), steps.OldVariant()))))
        return steps.Finish() ? TRestoreOutcome::Refused : TRestoreOutcome::Failed;
    return TRestoreOutcome::Done;
}

bool Restore(TTransferSteps &steps, const ParameterMemoryMap &map, const TScaleBackup &backup)
{
    // The second Connect runs before the map check and before any write.
    if (!steps.Connect())
        return false;
    // Nothing is written unless every parameter byte has its place.
    if (const QString problem = map.Problem(steps.OldVariant(), true); !problem.isEmpty())
        return steps.Fail(problem);
    const std::vector<TBackupItem> items = BackupItems(backup, map, steps.OldVariant());
    // The stamp is read before the first item write and written after the last, and the
    // verification runs only after both.
    return steps.ReadStamp() && WriteItems(steps, items) && steps.WriteStamp() && VerifyItems(steps, items) &&
           steps.Finish();
}

} // namespace

QString OtherScaleText(bool backupOld, bool scaleOld)
{
    return QStringLiteral("This backup was taken from %1 scale; the scale on the line is %2.")
        .arg(backupOld ? QStringLiteral("an OLD") : QStringLiteral("a plain"), VariantName(scaleOld));
}

TRestoreOutcome RestoreScale(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec,
                             const QString &programDir, const TScaleBackup &backup,
                             const TConfirmOtherScale &confirm)
{
    TTransferSteps steps(link, progress, codec);
    const ParameterMemoryMap map(ParameterMemoryMap::PathIn(programDir));
    progress.Show();
    // Anything other than Done from Open, whether Refused or Failed, is returned as it stands, and
    // Restore never runs.
    const TRestoreOutcome opened = Open(steps, backup, confirm);
    if (opened != TRestoreOutcome::Done)
        return opened;
    return Restore(steps, map, backup) ? TRestoreOutcome::Done : TRestoreOutcome::Failed;
}
