// KV8Ram.ini as shipped: every place it names is free in the scale memory map, and the simulator
// keeps the parameter bytes at the same places.

#include "link/ScaleMemoryMap.h"
#include "settings/ParameterMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

namespace Map = ScaleMemoryMap;
using TPlace = std::pair<int, int>; // RAM, EEPROM

// Checks that the shipped map's parameter places, in both variants, avoid every other location the
// program uses, never repeat and match the simulator's ParameterByte table. It then checks that an
// absent or damaged map file is reported by path, section and key, while entries still read back
// what was parsed, or defaults. OtherLocations gathers the other places byte by byte through
// AddPlaces, as (RAM, EEPROM) pairs.
const QString ShippedMap = QStringLiteral(KV8_SOURCE_DIR "/data/KV8Ram.ini");

// Adds one (RAM, EEPROM) pair per byte, with the RAM value held fixed. The EEPROM offset wraps at
// 16 bits, so a location at 0xFFFF of length 2 adds 0xFFFF and 0x0000.
void AddPlaces(std::set<TPlace> &places, const Map::Location &where)
{
    for (int i = 0; i < where.Length; ++i)
        places.insert({where.Ram, (where.Eeprom + i) & 0xFFFF});
}

// Every byte of every other location the program reads or writes.
std::set<TPlace> OtherLocations()
{
    std::set<TPlace> places;
    for (const Map::Location &where :
         {Map::Identification, Map::PriceDecimalByte(false), Map::PriceDecimalByte(true),
          Map::PriceDecimalByteForSaleReport, Map::SaleBlock, Map::Stamp, Map::MachineNumber,
          Map::HeadMessageFlag, Map::WeighingUnit})
        AddPlaces(places, where);
    // PLU and head message positions are one-based and run up to and including their counts.
    for (int n = 1; n <= Map::PLUCount; ++n)
        AddPlaces(places, Map::PLU(n));
    for (int k = 1; k <= Map::HeadMessageLength; ++k)
        AddPlaces(places, Map::HeadMessageChar(k));
    return places;
}

TEST(ParameterMemoryMap, ShippedPlacesAreFreeDistinctAndKnownToTheSimulator)
{
    const ParameterMemoryMap map(ShippedMap);
    const std::set<TPlace> others = OtherLocations();
    // Shared by both variants, so a place named by an old section and by a new one also fails as
    // named twice.
    std::set<TPlace> seen;
    for (bool oldVariant : {false, true}) {
        // An empty problem text means the map passed; otherwise the text is printed with the
        // failure.
        EXPECT_TRUE(map.Problem(oldVariant, true).isEmpty()) << map.Problem(oldVariant, true).toStdString();
        for (int n = 1; n <= Map::ParameterCount; ++n) {
            const Map::Location where = map.Entry(n, oldVariant);
            SCOPED_TRACE(ParameterMemoryMap::SectionName(n, oldVariant).toStdString());
            // Each parameter is a single byte, so comparing its first (RAM, EEPROM) pair with the
            // other places covers all of it.
            EXPECT_EQ(where.Length, 1);
            const TPlace place{where.Ram, where.Eeprom};
            EXPECT_EQ(others.count(place), 0u);
            EXPECT_TRUE(seen.insert(place).second) << "named twice";
            const Map::Location simulated = Map::ParameterByte(n, oldVariant);
            EXPECT_EQ(TPlace(simulated.Ram, simulated.Eeprom), place);
        }
    }
    // A fresh simulator holds the same sixteen bytes that default ParameterSettings pack to in the
    // packing tests.
    ScaleSimulator sim;
    EXPECT_EQ(sim.PeekBlock(Map::ParameterRam, Map::ParameterEepromBase, 16).toHex(' '),
              "40 00 02 80 03 00 00 00 00 00 00 21 40 40 05 00");
}

TEST(ParameterMemoryMap, MissingKeysAndSectionsAreNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KV8Ram.ini");
    // Before the file exists, the problem text still names its path.
    EXPECT_TRUE(ParameterMemoryMap(path).Problem(false, false).contains(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "ram=0x60" is written this way on purpose: the expected problem shows that a value in this
    // form does not count as numeric.
    for (int n = 1; n <= 16; ++n)
        file.write(QStringLiteral("[Config%1]\r\nram=0x60\r\neeprom=%1\r\n").arg(n).toLatin1());
    // Upper-case keys, spaces around '=' and a zero "datalen". The entry below still reads RAM 7
    // and EEPROM 9, so the keys are matched either way and only the length is refused.
    file.write("[Config1OLD]\r\nRAM = 7\r\nEEPROM=9\r\ndatalen=0\r\n");
    file.close();
    const ParameterMemoryMap map(path);
    EXPECT_TRUE(map.Problem(false, false).contains("\"Config1\" has no numeric \"ram\""));
    EXPECT_TRUE(map.Problem(true, false).contains("\"Config1OLD\" has \"datalen\" 0"));
    const Map::Location entry = map.Entry(1, true);
    EXPECT_EQ(entry.Ram, 7);
    EXPECT_EQ(entry.Eeprom, 9);
    // No Config2OLD section was written, so this entry keeps length 1 and RAM 0.
    EXPECT_EQ(map.Entry(2, true).Length, 1); // the missing section's defaults
    EXPECT_EQ(map.Entry(2, true).Ram, 0);
}

} // namespace
