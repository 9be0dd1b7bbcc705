/*
 * Builds the two-scale fixture. SetUp puts the shipped memory map into a temporary program folder,
 * starts a simulator for each scale and opens a link to the simulator's port. TearDown closes both
 * links before stopping the simulators. FillScale writes known contents straight into simulator
 * memory. WritesHex lists the write frames a simulator received, and Backup runs the real backup
 * over the link using the program folder.
 */
#include "TwoScalesTest.h"

#include "backup/BackupScale.h"
#include "link/MessageTable.h"
#include "platform/GbkText.h"

#include <QFile>
#include <QLocale>

namespace Map = ScaleMemoryMap;

void TwoScalesTest::SetUp()
{
    // The C locale keeps number text independent of the host. The codec reads a comma as the
    // separator under a German default.
    QLocale::setDefault(QLocale::c());
    MessageTable::Instance().Reset();
    ASSERT_TRUE(dir.isValid());
    // KV8_SOURCE_DIR points at the source tree. Restores read KV8Ram.ini from the program folder,
    // and one test deletes it there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV8_SOURCE_DIR "/data/KV8Ram.ini"), Path("KV8Ram.ini")));
    SimOptions options;
    options.PaceBaud = 0;
    for (TScale *scale : {&a, &b}) {
        scale->Sim = std::make_unique<ScaleSimulator>(options);
        scale->Link.SetCommName(scale->Sim->Start());
        scale->Link.SetBaudRate(9600);
        scale->Link.RetryInterval = 200; // a reply comes at once; a silent scale still fails fast
        scale->Link.LogDir = ProgramDir();
        scale->Link.SetPortOpen(true);
        scale->Progress = std::make_unique<TRecordingProgress>(&scale->Link);
    }
}

void TwoScalesTest::TearDown()
{
    for (TScale *scale : {&a, &b}) {
        scale->Link.SetPortOpen(false);
        scale->Sim->Stop();
    }
}

void TwoScalesTest::FillScale(TScale &scale)
{
    ScaleSimulator &sim = *scale.Sim;
    for (int n = 1; n <= Map::PLUCount; ++n) {
        const Map::Location plu = Map::PLU(n);
        // Every third PLU gets the Pzs unit. For example, PLU 3 becomes the Pzs code followed by
        // 00 04 03.
        const char unit = n % 3 == 0 ? Map::UnitCodePzs : Map::UnitCodeKg;
        sim.PokeBlock(plu.Ram, plu.Eeprom, QByteArray(1, unit) + QByteArray::fromHex("0004") + char(n));
    }
    // PLU 70 is then overwritten with unit code 5 and FF FF FF, which gives the unknown unit and
    // the largest price.
    sim.PokeBlock(Map::PLU(70).Ram, Map::PLU(70).Eeprom, QByteArray::fromHex("05FFFFFF"));
    sim.Poke(Map::PriceDecimalRam, Map::PriceDecimalEeprom, 0xAB); // code 11, high bits A
    for (int n = 1; n <= Map::ParameterCount; ++n)
        sim.Poke(Map::ParameterRam, Map::ParameterByte(n, false).Eeprom, static_cast<std::uint8_t>(n * 15));
    sim.PokeBlock(Map::MachineNumber.Ram, Map::MachineNumber.Eeprom, QByteArray::fromHex("FFFFFFFE"));
    // The closing zero ends the text inside the 30-byte area.
    const QByteArray head = GbkText::Encode(QStringLiteral("  欢迎 Shop \"1\" ")) + '\0';
    sim.Poke(Map::HeadMessageRam, Map::HeadMessageEeprom, Map::HeadMessagePrint);
    sim.PokeBlock(Map::HeadMessageRam, Map::HeadMessageEeprom + 1, head);
}

QStringList TwoScalesTest::WritesHex(const TScale &scale)
{
    QStringList writes;
    for (const SimFrame &frame : scale.Sim->Frames())
        if (frame.Bytes.startsWith(char(Map::CmdWrite)))
            writes << QString::fromLatin1(frame.Bytes.toHex());
    return writes;
}

bool TwoScalesTest::Backup(TScale &scale, TScaleBackup &backup)
{
    return BackupScale(scale.Link, *scale.Progress, ProgramDir(), backup);
}
