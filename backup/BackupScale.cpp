/*
 * Reads a whole scale into a TScaleBackup over the link, one progress package per read item.
 * BackupScale builds the transfer steps and the parameter memory map, clears the backup and drives
 * TBackupReader: Open connects, takes the identification byte and checks that the map names a
 * place for every parameter byte of that variant. ReadAll then reads the price decimal byte, the
 * PLUs, the parameters, the machine number and the head message, in that order, stopping at the
 * first failure. Every read lands in the link's one DataBuffer, so each value is copied out before
 * the next read. The reader issues no Write step.
 */
#include "backup/BackupScale.h"

#include "backup/BackupItems.h"
#include "plu/TransferSteps.h"
#include "settings/HeadMessageSteps.h"
#include "settings/ParameterMemoryMap.h"

#include <algorithm>

using namespace ScaleMemoryMap;

namespace {

/// Reads the items in order, each its own package.
class TBackupReader {
public:
    // buffer aliases the link's DataBuffer rather than owning a copy; it stays valid only as long
    // as the link does.
    TBackupReader(TTransferSteps &steps, const ParameterMemoryMap &map, TScaleBackup &backup)
        : steps(steps), map(map), backup(backup), buffer(steps.Link().DataBuffer)
    {
    }

    bool Open()
    {
        steps.Progress().SetStatus(MsgText(Msg::Connect), false);
        if (!steps.Connect() || !steps.ReadIdentification())
            return false;
        // The first byte of the identification reply decides OldVariant(), and with it which map
        // entries the parameter reads use.
        backup.Identification = buffer[0];
        if (!steps.Connect())
            return false;
        // A non-empty problem text stops the backup here, before any item is read; Fail shows the
        // text and returns its result.
        if (const QString problem = map.Problem(steps.OldVariant(), false); !problem.isEmpty())
            return steps.Fail(problem);
        return true;
    }

    bool ReadAll()
    {
        // The total is fixed before any read; each Read below then advances the package number by
        // one.
        steps.Progress().SetTotalPackages(BackupItemCount);
        steps.Progress().SetStatus(MsgText(Msg::BackupScale), false);
        return ReadPriceDecimalByte() && ReadPLUs() && ReadParameters() && ReadMachineNumber() &&
               ReadHeadMessage();
    }

private:
    bool Read(const Location &where)
    {
        // Pre-increment numbers the packages from 1.
        steps.Progress().SetCurrentPackage(++package);
        return steps.Read(where, Msg::BackupScaleError);
    }

    bool ReadPriceDecimalByte()
    {
        if (!Read(steps.PriceDecimalByte()))
            return false;
        backup.PriceDecimalByte = buffer[0];
        return true;
    }

    bool ReadPLUs()
    {
        for (int n = 1; n <= PLUCount; ++n) {
            if (!Read(PLU(n)))
                return false;
            // PLU n goes to PLUs[n - 1]; at() keeps the index inside the 70 images.
            std::copy_n(buffer, PLUImageLength, backup.PLUs.at(static_cast<std::size_t>(n - 1)).begin());
        }
        return true;
    }

    bool ReadParameters()
    {
        // An entry longer than one byte keeps its first, as the parameter upload does.
        for (int n = 1; n <= ParameterBlock::Count; ++n) {
            if (!Read(map.Entry(n, steps.OldVariant())))
                return false;
            // Config is 1-based like n, so entry n fills Config(n).
            backup.Parameters.Config(n) = buffer[0];
        }
        return true;
    }

    bool ReadMachineNumber()
    {
        if (!Read(MachineNumber))
            return false;
        std::uint32_t number = 0;
        // The bytes are taken high byte first: 00 00 04 D2 gives 1234.
        for (int i = 0; i < MachineNumber.Length; ++i)
            number = (number << 8) | buffer[i];
        // A number with its top bit set reads back negative, so FF FF FF FF is stored as -1.
        backup.MachineNumber = static_cast<std::int32_t>(number);
        return true;
    }

    bool ReadHeadMessage()
    {
        // The text is kept whatever the flag says: a restored scale gets back both.
        if (!Read(HeadMessageFlag))
            return false;
        backup.HeadMessageFlag = buffer[0];
        return HeadMessageSteps::ReadTextBytes(steps, backup.HeadMessage, false, Msg::BackupScaleError);
    }

    TTransferSteps &steps;
    const ParameterMemoryMap &map;
    TScaleBackup &backup;
    std::uint8_t *buffer;
    int package = 0;
};

} // namespace

bool BackupScale(TSLXBusComm &link, IProgressSink &progress, const QString &programDir, TScaleBackup &backup)
{
    TArvelencode codec; // the steps want one; a backup encodes nothing
    TTransferSteps steps(link, progress, codec);
    const ParameterMemoryMap map(ParameterMemoryMap::PathIn(programDir));
    // The backup is cleared first, so one that stops partway holds only what this run has read.
    backup = TScaleBackup();
    backup.Taken = QDateTime::currentDateTime();
    progress.Show();
    TBackupReader reader(steps, map, backup);
    // Short-circuit order: Finish runs only after Open and every read have succeeded.
    return reader.Open() && reader.ReadAll() && steps.Finish();
}
