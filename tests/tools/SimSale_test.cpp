// kv8sim's sale block and weighing unit options: parsed, refused when they do not fit, and held
// from the start on, over what a memory file says.

#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"
#include "tools/kv8sim/SimCommandLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

namespace Map = ScaleMemoryMap;

// The option takes three comma-separated numbers, and --unit is given here in its "=" form; the
// leading zero in 03 still reads as 3.
TEST(SimSaleOptions, SaleAndUnitAreParsed)
{
    const SimCommandLine::Result result = SimCommandLine::Parse({"--sale", "12345,1234,1000", "--unit=03"});

    // The block is 11 bytes, most significant byte first: 12345 in five bytes (0000003039), 1234
    // in four (000004d2) and 1000 in two (03e8).
    EXPECT_EQ(result.Options.SaleBlock, QByteArray::fromHex("0000003039000004d203e8"));
    ASSERT_TRUE(result.Options.WeighingUnit);
    EXPECT_EQ(*result.Options.WeighingUnit, 3);
    // The largest value that fits each field (0xFFFFFFFFFF, 0xFFFFFFFF, 0xFFFF) fills all 11 bytes
    // with 0xff.
    EXPECT_EQ(ScaleSimulator::SaleBlockBytes(0xFFFFFFFFFFULL, 0xFFFFFFFF, 0xFFFF), QByteArray(11, '\xff'));
}

TEST(SimSaleOptions, ValuesThatDoNotFitAreRefused)
{
    // These are refused: two or four fields, a field that is not a number, a minus or plus sign,
    // and 65536, 4294967296 and 1099511627776, each one past its two-, four- or five-byte field.
    for (const char *value :
         {"1,2", "1,2,3,4", "x,2,3", "1,2,65536", "1,4294967296,3", "1099511627776,2,3", "-1,2,3", "+1,2,3"})
        EXPECT_THROW(SimCommandLine::Parse({"--sale", value}), std::invalid_argument) << value;
    EXPECT_THROW(SimCommandLine::Parse({"--unit", "100"}), std::invalid_argument);
    EXPECT_TRUE(SimCommandLine::HelpText().contains("--sale"));
}

TEST(SimSaleOptions, HeldFromTheStartOverTheMemoryFile)
{
    QTemporaryDir dir;
    const QString memory = dir.filePath("scale.txt");
    QFile file(memory);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("F4 0000 77\nF0 0000 00\n");
    file.close();
    SimOptions options;
    options.PaceBaud = 0;
    options.MemoryFile = memory;
    options.SaleBlock = ScaleSimulator::SaleBlockBytes(12345, 1234, 1000);
    options.WeighingUnit = 3;
    // A memory file is also loaded, yet Peek after Start must show the sale block and unit from
    // the options, not from the file.
    ScaleSimulator sim(options);
    sim.Start();

    EXPECT_EQ(sim.PeekBlock(Map::SaleBlock.Ram, Map::SaleBlock.Eeprom, Map::SaleBlock.Length),
              QByteArray::fromHex("0000003039000004d203e8"));
    EXPECT_EQ(sim.Peek(Map::WeighingUnit.Ram, Map::WeighingUnit.Eeprom), 3);
}

} // namespace
