/*
 * Reads all PLUs from the scale into the table. UploadPLU clears the table first. RunUpload then
 * identifies the memory map, reconnects and keeps the sale block stamp. It adopts the scale's
 * price mode, reads each PLU and writes the stamp back before disconnecting.
 */
#include "plu/UploadPLU.h"

#include "plu/PLUImage.h"
#include "plu/PriceModes.h"
#include "plu/TransferSteps.h"

using namespace ScaleMemoryMap;

namespace {

bool AdoptScaleMode(TTransferSteps &steps)
{
    if (!steps.Read(steps.PriceDecimalByte(), Msg::SaleReportError))
        return false;
    AdoptPriceCode(steps.Link().DataBuffer[0] & 0x0F); // an unknown code keeps the mode in force
    return true;
}

// PLU n is read into DataBuffer and applied to row n at once, because the next read overwrites the
// buffer. On a failure, later rows stay as ClearTable left them.
bool ReadPLUs(TTransferSteps &steps, TPLUTable &table)
{
    IProgressSink &progress = steps.Progress();
    progress.SetTotalPackages(PLUCount);
    progress.SetStatus(MsgText(Msg::UploadPLU), false);
    for (int n = 1; n <= PLUCount; ++n) {
        progress.SetCurrentPackage(n);
        if (!steps.Read(PLU(n), Msg::UploadPLUError))
            return false;
        PLUImage::Apply(table, n, std::span<const std::uint8_t>(steps.Link().DataBuffer, PLUImageLength));
    }
    return true;
}

bool RunUpload(TTransferSteps &steps, TPLUTable &table)
{
    IProgressSink &progress = steps.Progress();
    progress.SetStatus(MsgText(Msg::Connect), false);
    if (!steps.Connect() || !steps.ReadIdentification())
        return false;
    progress.SetStatus(MsgText(Msg::Connect), false);
    return steps.Connect() && steps.ReadStamp() && AdoptScaleMode(steps) && ReadPLUs(steps, table) &&
           steps.WriteStamp() && steps.Finish();
}

} // namespace

bool UploadPLU(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec, TPLUTable &table)
{
    table.ClearTable();
    // ClearTable resets TableModified, so it is set again here. It is also set on every exit,
    // including failure and exception, because the table may then hold part of an upload.
    table.TableModified = true;
    TTransferSteps steps(link, progress, codec);
    progress.Show();
    bool done = false;
    try {
        done = RunUpload(steps, table);
    } catch (...) {
        // A settings file that cannot be written ends the command; the progress must not stay up.
        progress.Close();
        table.TableModified = true;
        throw;
    }
    table.TableModified = true;
    return done;
}
