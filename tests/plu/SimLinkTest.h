#pragma once
// A fixture for the PLU transfers: the real link over a pseudo-terminal to an in-process
// simulator answering at once, price settings in a scratch folder, a fresh table and a
// recording progress sink.

#include "PriceTestSupport.h"
#include "RecordingProgress.h"
#include "link/Arvelencode.h"
#include "link/SLXBusComm.h"
#include "link/ScaleMemoryMap.h"
#include "plu/PLUTable.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <ostream>

class SimLinkTest : public PriceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Every frame the simulator received, as lower-case hexadecimal without separators.
    QStringList FramesHex() const;
    /// The four bytes of PLU n in the simulator's memory.
    QByteArray PLUBytes(int n) const;
    void PokeLocation(const ScaleMemoryMap::Location &where, const QByteArray &bytes);
    QByteArray PeekLocation(const ScaleMemoryMap::Location &where) const;

    std::unique_ptr<ScaleSimulator> sim;
    TSLXBusComm link;
    TArvelencode codec;
    std::unique_ptr<TPLUTable> table;
    std::unique_ptr<TRecordingProgress> progress;
};

/// "a1 b2" or "a1b2" as bytes.
QByteArray Bytes(const char *hex);

/// Readable texts in test failure messages.
void PrintTo(const QString &text, std::ostream *os);
