/*
 * Keeps a copy of each location a download writes, together with the link's retransmission count
 * taken when it was created. The index of the first location noted after that count changed marks
 * where suspicion begins. Prove reads every location from that index on and writes the differing
 * ones again from their copies. It then reads those once more and fails on the first that still
 * differs.
 */
#include "plu/DownloadPLUReadBack.h"

#include "link/MessageTable.h"

#include <cstring>

using namespace ScaleMemoryMap;

TWrittenLocations::TWrittenLocations(const TSLXBusComm &link)
    : link(link), startRetransmissions(link.Retransmissions())
{
}

bool TWrittenLocations::Write(TTransferSteps &steps, const Location &where, int plu)
{
    // The location is noted only when the write succeeded.
    return steps.Write(where, Msg::DownloadPLUError) && Noted(steps, where, plu);
}

bool TWrittenLocations::Noted(TTransferSteps &steps, const Location &where, int plu)
{
    // The bytes are copied right after the write, because later reads and writes overwrite
    // DataBuffer.
    const auto *data = reinterpret_cast<const char *>(steps.Link().DataBuffer);
    written.push_back({where, QByteArray(data, where.Length), plu});
    // Suspicion is set only once: at the first location noted after the count changed. Every
    // location noted after it stays suspect as well.
    if (firstSuspect < 0 && link.Retransmissions() != startRetransmissions)
        firstSuspect = static_cast<int>(written.size()) - 1;
    return true;
}

int TWrittenLocations::SuspectCount() const
{
    // With 72 locations noted and firstSuspect 70, two are read back.
    return firstSuspect < 0 ? 0 : static_cast<int>(written.size()) - firstSuspect;
}

bool TWrittenLocations::ReadDiffers(TTransferSteps &steps, const TWritten &location, bool &differs)
{
    if (!steps.Read(location.Where, Msg::DownloadPLUError))
        return false;
    differs = std::memcmp(steps.Link().DataBuffer, location.Bytes.constData(),
                          static_cast<std::size_t>(location.Bytes.size())) != 0;
    return true;
}

bool TWrittenLocations::Rewrite(TTransferSteps &steps, const TWritten &location)
{
    // The saved bytes are copied back because the read that found the difference replaced
    // DataBuffer.
    std::memcpy(steps.Link().DataBuffer, location.Bytes.constData(),
                static_cast<std::size_t>(location.Bytes.size()));
    return steps.Write(location.Where, Msg::DownloadPLUError);
}

QString TWrittenLocations::Name(const TWritten &location)
{
    if (location.PLU > 0)
        return QStringLiteral("PLU %1").arg(location.PLU);
    // A PLU of 0 marks either the price decimal byte or the stamp; the RAM of the location tells
    // which one it is.
    return location.Where.Ram == PriceDecimalRam ? QStringLiteral("The price decimal byte")
                                                 : QStringLiteral("The stamp");
}

bool TWrittenLocations::Prove(TTransferSteps &steps)
{
    if (firstSuspect < 0)
        return true;
    steps.Progress().SetStatus(MsgText(Msg::VerifyPLU), false);
    // The pointers stay valid because Prove adds nothing to written while it runs.
    std::vector<const TWritten *> differing;
    for (std::size_t i = static_cast<std::size_t>(firstSuspect); i < written.size(); ++i) {
        bool differs = false;
        if (!ReadDiffers(steps, written[i], differs))
            return false;
        if (differs)
            differing.push_back(&written[i]);
    }
    for (const TWritten *location : differing)
        if (!Rewrite(steps, *location))
            return false;
    // Each location is written again and read only once more; a location that still differs fails
    // the download, named by Name.
    for (const TWritten *location : differing) {
        bool differs = false;
        if (!ReadDiffers(steps, *location, differs))
            return false;
        if (differs)
            return steps.Fail(MsgText(Msg::ReadBackDiffers).arg(Name(*location)));
    }
    return true;
}
