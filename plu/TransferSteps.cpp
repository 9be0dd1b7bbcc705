/*
 * Wraps single link commands as transfer steps. Each step returns true on success, or shows an
 * error on the progress sink through Fail and returns false. ReadIdentification and ReadStamp
 * leave state in the object (the memory map variant and the stamp). PriceDecimalByte and
 * WriteStamp use that state later, so those two reads must run first.
 */
#include "plu/TransferSteps.h"

using namespace ScaleMemoryMap;

TTransferSteps::TTransferSteps(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec)
    : link(link), progress(progress), codec(codec)
{
}

bool TTransferSteps::Fail(Msg errorText)
{
    return Fail(MsgText(errorText));
}

bool TTransferSteps::Fail(const QString &errorText)
{
    progress.ShowErrorAndWait(errorText);
    return false;
}

bool TTransferSteps::Connect()
{
    if (!link.SendCommand(CmdConnect, 0, 0, 0) || !link.SendCommand(CmdStart, 0, 0, 0))
        return Fail(Msg::ConnectError);
    return true;
}

bool TTransferSteps::ReadIdentification()
{
    if (!Read(Identification, Msg::UploadParameterError))
        return false;
    // Any byte other than OldVariantId keeps the new map; without this call oldVariant stays
    // false.
    oldVariant = link.DataBuffer[0] == OldVariantId;
    return true;
}

Location TTransferSteps::PriceDecimalByte() const
{
    return ScaleMemoryMap::PriceDecimalByte(oldVariant);
}

bool TTransferSteps::Read(const Location &where, Msg errorText)
{
    if (!link.ReadBlock(CmdRead, where.Ram, where.Eeprom, where.Length))
        return Fail(errorText);
    return true;
}

bool TTransferSteps::Write(const Location &where, Msg errorText)
{
    if (!link.SendCommand(CmdWrite, where.Ram, where.Eeprom, where.Length))
        return Fail(errorText);
    return true;
}

bool TTransferSteps::ReadStamp()
{
    if (!Read(SaleBlock, Msg::SaleReportError))
        return false;
    stamp = 0;
    // Big-endian: stamp bytes 01 02 03 04 give 0x01020304. The stamp is kept here, so later reads
    // into DataBuffer cannot lose it.
    for (int i = 0; i < SaleBlockStampLength; ++i)
        stamp = (stamp << 8) | link.DataBuffer[SaleBlockStampOffset + i];
    return true;
}

bool TTransferSteps::WriteStamp()
{
    int position = 0;
    // Encodes from DataBuffer[0], overwriting what the last read left there, before Write sends
    // Stamp.Length bytes.
    codec.EncodeField(fkScaled, QVariant::fromValue<quint32>(stamp), link.DataBuffer, position, Stamp.Length,
                      0);
    return Write(Stamp, Msg::DownloadPLUError);
}

bool TTransferSteps::Finish()
{
    progress.SetStatus(MsgText(Msg::Disconnect), false);
    if (!link.SendCommand(CmdDisconnect, 0, 0, 0))
        return Fail(Msg::DisconnectError);
    // On a failed disconnect the progress is not closed here.
    progress.Close();
    return true;
}
