#pragma once
// The steps the PLU download and upload share: connecting, choosing the memory map from the
// identification byte, keeping the sale block stamp and writing it back, and disconnecting.
// Every step that fails shows its error text through the progress sink and waits for the
// operator (or returns at once after Cancel), so a sequence only has to stop at the first false.

#include "link/Arvelencode.h"
#include "link/MessageTable.h"
#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"
#include "link/ScaleMemoryMap.h"

#include <QString>
#include <cstdint>

class TTransferSteps {
public:
    TTransferSteps(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec);

    TSLXBusComm &Link() { return link; }
    IProgressSink &Progress() { return progress; }

    /// Shows errorText (through ShowErrorAndWait) and returns false.
    bool Fail(Msg errorText);
    bool Fail(const QString &errorText);

    /// CmdConnect then CmdStart; "Connect...Error!" when either fails.
    bool Connect();
    /// Reads the identification byte ("Upload Parameter...Error!" on failure); 0xAA selects the
    /// OLD memory map, which moves the price decimal byte.
    bool ReadIdentification();
    /// True when ReadIdentification found the OLD memory map.
    bool OldVariant() const { return oldVariant; }
    /// The price decimal byte of the memory map chosen by ReadIdentification.
    ScaleMemoryMap::Location PriceDecimalByte() const;

    /// Reads where into DataBuffer; errorText on failure.
    bool Read(const ScaleMemoryMap::Location &where, Msg errorText);
    /// Writes DataBuffer[0..Length-1] to where; errorText on failure.
    bool Write(const ScaleMemoryMap::Location &where, Msg errorText);

    /// Reads the sale block ("Sale report...Error!") and keeps its bytes 5..8 as the stamp.
    bool ReadStamp();
    /// The stamp kept by ReadStamp: first byte most significant.
    std::uint32_t SaleBlockStamp() const { return stamp; }
    /// Writes the kept stamp back, the same four bytes that were read
    /// ("Download PLU...Error!").
    bool WriteStamp();

    /// Status "Disconnect...", CmdDisconnect ("Disconnect...Error!"), then closes the progress.
    /// True when the whole transfer has succeeded.
    bool Finish();

private:
    TSLXBusComm &link;
    IProgressSink &progress;
    TArvelencode &codec;
    bool oldVariant = false;
    std::uint32_t stamp = 0;
};
