// kv8cli with CSV price lists: the extension chooses the format in both directions.

#include "CliSimTest.h"
#include "link/ScaleMemoryMap.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

class Kv8CliCsvTest : public CliSimTest {
protected:
    // Reads the four bytes of PLU n directly from the simulator.
    QByteArray PLUBytes(int n) const { return sim->PeekBlock(Map::PLU(n).Ram, Map::PLU(n).Eeprom, 4); }
};

TEST_F(Kv8CliCsvTest, DownloadClearsThePLUsTheListLeavesOutAndUploadWritesAList)
{
    // PLU 5 starts nonzero so the download has something to clear.
    sim->PokeBlock(Map::PLU(5).Ram, Map::PLU(5).Eeprom, QByteArray::fromHex("07001234"));
    // The input has a UTF-8 byte order mark, ";" separators, columns in another order, a quoted
    // name containing ";" and a price with a decimal comma.
    WriteFile("prices.csv", "\xEF\xBB\xBF"
                            "Name;PLU;Unit;Price\r\n\"Tea; green\";3;Pzs;3,75\r\n;1;kg;12\r\n");

    const TCliRun download = Cli({"download-plu", Path("prices.csv")});
    ASSERT_EQ(download.ExitCode, 0) << download.ErrLines.join('\n').toStdString();
    // 12 becomes 1200 (0x04B0) in kg; 3,75 becomes 375 (0x0177) with 07 in the first byte for Pzs;
    // PLU 5, which the list leaves out, is zeroed.
    EXPECT_EQ(PLUBytes(1), QByteArray::fromHex("000004B0"));
    EXPECT_EQ(PLUBytes(3), QByteArray::fromHex("07000177"));
    EXPECT_EQ(PLUBytes(5), QByteArray::fromHex("00000000"));

    const TCliRun upload = Cli({"upload-plu", Path("back.csv")});
    ASSERT_EQ(upload.ExitCode, 0) << upload.ErrLines.join('\n').toStdString();
    QFile back(Path("back.csv"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The upload writes its own layout: "," separators, the header plu,price,name,unit, empty
    // names, and PLUs absent from the list as 0.00 kg.
    EXPECT_TRUE(
        back.readAll().startsWith("plu,price,name,unit\r\n1,12.00,,kg\r\n2,0.00,,kg\r\n3,3.75,,Pzs\r\n"));
}

TEST_F(Kv8CliCsvTest, AListWithProblemsIsNotSent)
{
    // Two problems are reported: PLU 1 appears twice and PLU 80 is over 70. Only the first line
    // carries the file name, and nothing is sent.
    WriteFile("prices.csv", "plu,price,name,unit\n1,1,,kg\n1,2,,kg\n80,1,,kg\n");

    const TCliRun run = Cli({"download-plu", Path("prices.csv")});

    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(
        run.ErrLines.mid(run.ErrLines.size() - 2),
        QStringList({"kv8cli: " + Path("prices.csv") + ": line 3: PLU 1 is given twice (first on line 2)",
                     "line 4: PLU \"80\" is not a number from 1 to 70"}));
    EXPECT_TRUE(sim->Frames().empty());
}

} // namespace
