/*
 * Runs parameter download and upload as chains of TTransferSteps calls joined by &&, so the first
 * failing step ends the chain and the later steps never run. Both directions open the link the
 * same way, and the map variant chosen by the identification read gives the address of each
 * parameter byte; each byte travels alone in DataBuffer[0]. A download packs the settings and
 * saves the working file before any link activity. An upload writes each byte to the working file
 * as it arrives, and only after every step succeeds unpacks into settings and reloads them from
 * that file.
 */
#include "settings/ParameterTransfer.h"

#include "plu/TransferSteps.h"
#include "settings/HeadMessageSteps.h"
#include "settings/ParameterFile.h"
#include "settings/ParameterMemoryMap.h"
#include "settings/ParameterPacking.h"

using namespace ScaleMemoryMap;

namespace {

TTransferOutcome Outcome(bool done)
{
    // Only Done and Failed come from here; NeedsHeadMessage is returned by DownloadParameters
    // itself.
    return done ? TTransferOutcome::Done : TTransferOutcome::Failed;
}

/// Connect, identification read (choosing the map variant), connect again; then the check that
/// the variant names a place for every byte, before anything is written.
bool Open(TTransferSteps &steps, const ParameterMemoryMap &map, bool forDownload)
{
    steps.Progress().SetStatus(MsgText(Msg::Connect), false);
    if (!steps.Connect() || !steps.ReadIdentification() || !steps.Connect())
        return false;
    // The check can only run after the identification read, because that read sets the variant
    // whose entries are checked.
    if (const QString problem = map.Problem(steps.OldVariant(), forDownload); !problem.isEmpty())
        return steps.Fail(problem);
    return true;
}

bool WriteParameterBytes(TTransferSteps &steps, const ParameterMemoryMap &map, const ParameterBlock &block)
{
    IProgressSink &progress = steps.Progress();
    progress.SetTotalPackages(ParameterBlock::Count);
    progress.SetStatus(MsgText(Msg::DownloadParameter), false);
    // The byte numbers run from 1 to Count, matching how Config and Entry are indexed.
    for (int n = 1; n <= ParameterBlock::Count; ++n) {
        progress.SetCurrentPackage(n);
        // The byte goes into the buffer before the Write that sends it to the place map.Entry
        // names for byte n.
        steps.Link().DataBuffer[0] = block.Config(n);
        if (!steps.Write(map.Entry(n, steps.OldVariant()), Msg::DownloadParameterError))
            return false;
    }
    return true;
}

bool WriteMachineNumber(TTransferSteps &steps, TArvelencode &codec, const QString &text)
{
    bool ok = false;
    // Text that is not a base-10 whole number is sent as 0; " 1234 " is sent as 1234 because it is
    // trimmed first.
    const int number = text.trimmed().toInt(&ok, 10);
    int position = 0;
    // Position starts at 0, so the encoded field fills the buffer from its first byte.
    codec.EncodeField(fkScaled, QVariant(ok ? number : 0), steps.Link().DataBuffer, position,
                      MachineNumber.Length, 0);
    return steps.Write(MachineNumber, Msg::DownloadParameterError);
}

bool ReadParameterBytes(TTransferSteps &steps, const ParameterMemoryMap &map, ParameterBlock &block,
                        const QString &workingFile)
{
    IProgressSink &progress = steps.Progress();
    progress.SetTotalPackages(ParameterBlock::Count);
    progress.SetStatus(MsgText(Msg::UploadParameter), false);
    for (int n = 1; n <= ParameterBlock::Count; ++n) {
        progress.SetCurrentPackage(n);
        if (!steps.Read(map.Entry(n, steps.OldVariant()), Msg::UploadParameterError))
            return false;
        block.Config(n) = steps.Link().DataBuffer[0];
        // Each byte reaches the working file as soon as it is read, so bytes read before a later
        // failure stay in the file.
        ParameterFile::WriteConfigByte(workingFile, n, block.Config(n));
    }
    return true;
}

bool ReadMachineNumber(TTransferSteps &steps, QString &text)
{
    if (!steps.Read(MachineNumber, Msg::UploadParameterError))
        return false;
    std::uint32_t number = 0;
    // The bytes are read most significant first: 00 00 04 D2 gives 1234. The signed cast turns a
    // four-byte value with its top bit set into a negative text.
    for (int i = 0; i < MachineNumber.Length; ++i)
        number = (number << 8) | steps.Link().DataBuffer[i];
    text = QString::number(static_cast<std::int32_t>(number));
    return true;
}

} // namespace

TTransferOutcome DownloadParameters(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec,
                                    const ParameterSettings &settings, const QString &programDir)
{
    const ParameterBlock block = Pack(settings);
    ParameterFile::Write(ParameterFile::WorkingFilePath(programDir), settings);
    // This check comes after the working file is written, so the file holds the settings even when
    // nothing is sent.
    if (settings.PrintHeadMessage && settings.HeadMessage.isEmpty())
        return TTransferOutcome::NeedsHeadMessage;
    TTransferSteps steps(link, progress, codec);
    progress.Show();
    // The memory map file is loaded again from programDir on every call.
    const ParameterMemoryMap map(ParameterMemoryMap::PathIn(programDir));
    return Outcome(Open(steps, map, true) && WriteParameterBytes(steps, map, block) &&
                   WriteMachineNumber(steps, codec, settings.MachineNumber) &&
                   HeadMessageSteps::Write(steps, settings.PrintHeadMessage, settings.HeadMessage, false) &&
                   steps.Finish());
}

TTransferOutcome UploadParameters(TSLXBusComm &link, IProgressSink &progress, ParameterSettings &settings,
                                  const QString &programDir)
{
    TArvelencode codec;
    TTransferSteps steps(link, progress, codec);
    const QString workingFile = ParameterFile::WorkingFilePath(programDir);
    progress.Show();
    const ParameterMemoryMap map(ParameterMemoryMap::PathIn(programDir));
    ParameterBlock block;
    // The handler only closes the progress and rethrows the exception unchanged.
    try {
        const bool done =
            Open(steps, map, false) && ReadParameterBytes(steps, map, block, workingFile) &&
            ReadMachineNumber(steps, settings.MachineNumber) &&
            HeadMessageSteps::Read(steps, settings.PrintHeadMessage, settings.HeadMessage, false) &&
            steps.Finish();
        if (!done)
            return TTransferOutcome::Failed;
    } catch (...) {
        progress.Close(); // the error box must not sit behind a dialog that waits for nothing
        throw;
    }
    // Unpacking happens only after every step has succeeded; the reload that follows leaves
    // settings as the working file states them.
    Unpack(block, settings);
    ParameterFile::WriteUploadKeys(workingFile, settings);
    ParameterFile::Read(workingFile, settings);
    return TTransferOutcome::Done;
}
