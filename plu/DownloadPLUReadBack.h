#pragma once
// What a download wrote, and the read-back that proves it when the line was noisy. An
// acknowledgement that reached the wrong frame can only follow a retransmission, so everything
// written from the first retransmitted exchange on is read back; a clean download reads nothing.

#include "link/SLXBusComm.h"
#include "link/ScaleMemoryMap.h"
#include "plu/TransferSteps.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class TWrittenLocations {
public:
    /// Counts the link's retransmissions from here on.
    explicit TWrittenLocations(const TSLXBusComm &link);

    /// Writes DataBuffer[0..Length-1] to where ("Download PLU...Error!") and notes it.
    bool Write(TTransferSteps &steps, const ScaleMemoryMap::Location &where, int plu);
    /// Notes that DataBuffer[0..Length-1] has just been written to where; plu names the PLU it
    /// holds (0 for the price decimal byte and the stamp). Returns true.
    bool Noted(TTransferSteps &steps, const ScaleMemoryMap::Location &where, int plu);
    /// The locations to read back: all noted from the first one whose exchange, or an exchange
    /// before it, needed a retransmission.
    int SuspectCount() const;
    /// Reads every suspect back; writes again those that differ and reads them once more. False,
    /// after the step's error text, when a read or write fails or a location still differs
    /// ("Download PLU...Error! PLU n differs ..."). With no suspect it sends nothing.
    bool Prove(TTransferSteps &steps);

private:
    struct TWritten {
        ScaleMemoryMap::Location Where;
        QByteArray Bytes;
        int PLU = 0;
    };
    bool ReadDiffers(TTransferSteps &steps, const TWritten &written, bool &differs);
    bool Rewrite(TTransferSteps &steps, const TWritten &written);
    static QString Name(const TWritten &written);

    const TSLXBusComm &link;
    std::uint32_t startRetransmissions;
    std::vector<TWritten> written;
    int firstSuspect = -1;
};
