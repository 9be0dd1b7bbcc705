/*
 * Builds the simulator fixture and gives the tests hex views of the frames the simulator received,
 * plus direct access to its memory. SetUp runs in order: first the price settings, then the
 * simulator is started and the link is opened on the port name it returns, then the table and the
 * progress sink tied to the link.
 */
#include "SimLinkTest.h"

void SimLinkTest::SetUp()
{
    PriceTest::SetUp();
    SimOptions options;
    options.PaceBaud = 0;
    sim = std::make_unique<ScaleSimulator>(options);
    link.SetCommName(sim->Start());
    link.SetBaudRate(9600);
    // Generous for a reply that comes at once; a test of a silent scale still fails quickly.
    link.RetryInterval = 200;
    link.LogDir = configDir.path() + QStringLiteral("/");
    link.SetPortOpen(true);
    table = std::make_unique<TPLUTable>(); // after the price settings, which it formats with
    progress = std::make_unique<TRecordingProgress>(&link);
}

void SimLinkTest::TearDown()
{
    // Teardown reverses the opening order: the port closes first, then the simulator stops.
    link.SetPortOpen(false);
    sim->Stop();
    PriceTest::TearDown();
}

QStringList SimLinkTest::FramesHex() const
{
    QStringList frames;
    for (const SimFrame &frame : sim->Frames())
        frames << QString::fromLatin1(frame.Bytes.toHex());
    return frames;
}

QByteArray SimLinkTest::PLUBytes(int n) const
{
    return PeekLocation(ScaleMemoryMap::PLU(n));
}

void SimLinkTest::PokeLocation(const ScaleMemoryMap::Location &where, const QByteArray &bytes)
{
    sim->PokeBlock(where.Ram, where.Eeprom, bytes);
}

QByteArray SimLinkTest::PeekLocation(const ScaleMemoryMap::Location &where) const
{
    return sim->PeekBlock(where.Ram, where.Eeprom, where.Length);
}

QByteArray Bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
