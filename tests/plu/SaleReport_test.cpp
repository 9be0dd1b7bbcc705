// The sale report against the simulator: the adopted price code, the decoded sale block and unit
// byte as the grid row's texts, the day file, and each step's error text.

#include "SimLinkTest.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "plu/DayFile.h"
#include "plu/SaleReport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Found by the printer of std::optional<TSaleReportRow>, which looks in the global namespace.
void PrintTo(const TSaleReportRow &row, std::ostream *os)
{
    *os << '{' << row.UnitPrice.toStdString() << ", " << row.Weight.toStdString() << ", "
        << row.TotalPrice.toStdString() << '}';
}

namespace {

namespace Map = ScaleMemoryMap;

// Total 123.45, unit price 12.34, weight 1000 g with two decimals.
const char *const WorkedBlock = "0000003039 000004d2 03e8";

class SaleReportTest : public SimLinkTest {
protected:
    // Returns no row when any step fails; the progress sink keeps the texts shown.
    std::optional<TSaleReportRow> Report() { return SaleReport(link, *progress); }

    QString ConfigValue(const char *key) const
    {
        // The (none) default tells an absent key, as when nothing was saved, from a saved one.
        return TIniFile(Prices().ConfigPath).ReadString("default", key, "(none)");
    }
};

TEST_F(SaleReportTest, ReadsTheWorkedBlockInTheStepsOrder)
{
    // 0x23 carries code 3, the two-decimal mode with dot 3, in its low bits.
    PokeLocation(Map::PriceDecimalByteForSaleReport, Bytes("23"));
    PokeLocation(Map::SaleBlock, Bytes(WorkedBlock));
    PokeLocation(Map::WeighingUnit, Bytes("00"));

    const std::optional<TSaleReportRow> row = Report();

    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (TSaleReportRow{"12.34", "1.000kg", "123.45"}));
    // Two connect frames come first, then the reads of the price code, the sale block and the unit
    // byte, then the disconnect, as the per-step failure cases below confirm.
    EXPECT_EQ(FramesHex(), (QStringList{"44", "1100000000ef",
                                        "55830003"
                                        "0124",
                                        "55f400000bac", "55f0000001ba", "3300000000cd"}));
    EXPECT_EQ(progress->Statuses, (QStringList{"Connect...", "Sale report...", "Disconnect..."}));
    EXPECT_TRUE(progress->Errors.isEmpty());
    // The progress is closed once the report ends.
    EXPECT_FALSE(progress->Visible);
}

struct BlockCase {
    const char *scaleCode;
    const char *unitByte;
    TSaleReportRow row;
};

void PrintTo(const BlockCase &c, std::ostream *os)
{
    *os << "code " << c.scaleCode << ", unit byte " << c.unitByte;
}

class SaleBlockTest : public SaleReportTest, public ::testing::WithParamInterface<BlockCase> {};

// Each BlockCase pokes its own code and unit bytes under the same worked block.
TEST_P(SaleBlockTest, FormatsWithTheAdoptedDecimalsAndUnit)
{
    const BlockCase c = GetParam();
    PokeLocation(Map::PriceDecimalByteForSaleReport, Bytes(c.scaleCode));
    PokeLocation(Map::SaleBlock, Bytes(WorkedBlock));
    PokeLocation(Map::WeighingUnit, Bytes(c.unitByte));

    EXPECT_EQ(Report(), c.row);
}

// Unit byte 03 gives the weight in whole grams, 1000g, while code 00 shows prices without
// decimals, 1234 and 12345.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaleBlockTest,
    ::testing::Values(BlockCase{"03", "03", {"12.34", "1000g", "123.45"}},
                      BlockCase{"fb", "f8", {"12.34", "1.000kg", "123.45"}}, // only the low bits count
                      BlockCase{"00", "00", {"1234", "1.000kg", "12345"}},
                      BlockCase{"09", "05", {"123.4", "1.000", "1234.5"}}, // no unit text
                      BlockCase{"07", "00", {"1.234", "1.000kg", "12.345"}}));

TEST_F(SaleReportTest, AdoptsAKnownCodeAndSavesIt)
{
    PokeLocation(Map::PriceDecimalByteForSaleReport, Bytes("23"));
    // The mode in force starts as pmDecimal0, so the adopted two-decimal values can be told from
    // it.
    UseMode(pmDecimal0);

    ASSERT_TRUE(Report());

    const TIniOptions &options = Prices().Options;
    EXPECT_EQ(options.PriceDecimal, 2);
    EXPECT_EQ(options.PriceLength, 8);
    EXPECT_DOUBLE_EQ(options.PriceMax, 99999.99);
    EXPECT_EQ(options.PriceDot, 3);
    EXPECT_EQ(Prices().PriceFormat, "%.2f");
    EXPECT_EQ(ConfigValue("Price Dot"), "3");
    EXPECT_EQ(ConfigValue("price decimal"), "2");
}

TEST_F(SaleReportTest, AnUnknownCodeChangesNothingAndFormatsWithTheOptionsInForce)
{
    PokeLocation(Map::PriceDecimalByteForSaleReport, Bytes("05"));
    PokeLocation(Map::SaleBlock, Bytes(WorkedBlock));
    UseMode(pmDecimal0);

    // Code 5 matches no mode, so pmDecimal0 stays: the prices show without decimals, and no
    // config.ini is created.
    EXPECT_EQ(Report(), (TSaleReportRow{"1234", "1.000kg", "12345"}));

    EXPECT_EQ(Prices().Options.PriceDot, 0);
    EXPECT_FALSE(QFile::exists(Prices().ConfigPath));
}

TEST_F(SaleReportTest, UsesTheLocalesDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German));
    // The weight field 0x04e2 is 1250, shown as 1,250kg with the German comma.
    PokeLocation(Map::SaleBlock, Bytes("0000003039 000004d2 04e2"));

    EXPECT_EQ(Report(), (TSaleReportRow{"12,34", "1,250kg", "123,45"}));
}

struct SaleFailingStep {
    int answered;
    const char *error;
};

void PrintTo(const SaleFailingStep &step, std::ostream *os)
{
    *os << "silent after " << step.answered << " frames";
}

class SaleStepFailureTest : public SaleReportTest, public ::testing::WithParamInterface<SaleFailingStep> {};

TEST_P(SaleStepFailureTest, ShowsTheStepsTextAndGivesNoRow)
{
    const SaleFailingStep step = GetParam();
    link.RetryCount = 1;
    // The simulator answers the first answered frames and then stays silent; with RetryCount 1 the
    // failing frame goes out twice.
    sim->StopAnsweringAfter(step.answered);

    EXPECT_FALSE(Report());

    EXPECT_EQ(progress->Errors, QStringList{step.error});
    EXPECT_FALSE(progress->Visible);
    EXPECT_EQ(FramesHex().size(), step.answered + 2); // the failing frame and its one retry
}

// Frames 0 and 1 belong to connecting and frame 5 to disconnecting, each with its step's text.
INSTANTIATE_TEST_SUITE_P(EveryStep, SaleStepFailureTest,
                         ::testing::Values(SaleFailingStep{0, "Connect...Error!"},
                                           SaleFailingStep{1, "Connect...Error!"},
                                           SaleFailingStep{2, "Sale report...Error!"}, // price code
                                           SaleFailingStep{3, "Sale report...Error!"}, // sale block
                                           SaleFailingStep{4, "Sale report...Error!"}, // unit byte
                                           SaleFailingStep{5, "Disconnect...Error!"}));

TEST_F(SaleReportTest, AFailureAfterTheCodeKeepsTheAdoptedOptions)
{
    PokeLocation(Map::PriceDecimalByteForSaleReport, Bytes("09"));
    link.RetryCount = 1;
    // Frame 2 reads and adopts code 9, which is saved before the sale block read at frame 3 fails.
    sim->StopAnsweringAfter(3);

    EXPECT_FALSE(Report());

    EXPECT_EQ(Prices().Options.PriceDot, 9);
    EXPECT_EQ(ConfigValue("Price Dot"), "9");
}

TEST_F(SaleReportTest, ConfigThatCannotBeWrittenEndsTheReportWithTheProgressClosed)
{
    PokeLocation(Map::PriceDecimalByteForSaleReport, Bytes("09"));
    // The folder named in the path does not exist, so saving the adopted code throws.
    Prices().ConfigPath = configDir.path() + QStringLiteral("/missing/config.ini");

    EXPECT_THROW(Report(), EIniFileException);

    EXPECT_FALSE(progress->Visible);
    // Two connect frames and the code read are sent; the exception leaves before any disconnect,
    // yet the progress is closed.
    EXPECT_EQ(FramesHex().size(), 3); // no disconnect
}

// Needs only the scratch folder from PriceTest, no simulator.
class DayFileTest : public PriceTest {};

TEST_F(DayFileTest, TwoReportsAppendTwoGbkLinesToTheFileOfTheDay)
{
    // The day file is named from the date as year, month and day digits with a TXT extension.
    const QString path = DayFilePath(configDir.path() + u'/', QDate(2026, 3, 7));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/20260307.TXT")));

    AppendDayFileLine(path, {"12.34", "1.000kg", "123.45"});
    AppendDayFileLine(path, {"1234", "1000g", "12345"});

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each report is one line of tab-separated texts ended by CR LF, appended after the previous
    // one.
    EXPECT_EQ(file.readAll(), QByteArray("12.34\t1.000kg\t123.45\r\n1234\t1000g\t12345\r\n"));
}

TEST_F(DayFileTest, AFileThatCannotBeWrittenIsNamedInTheError)
{
    const QString path = configDir.path() + QStringLiteral("/missing/20260307.TXT");
    try {
        AppendDayFileLine(path, {"1", "2", "3"});
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        // The error text names the path, followed by the reason.
        EXPECT_EQ(e.Text(), path + QStringLiteral(": File not found"));
    }
}

TEST_F(DayFileTest, AFullDiskIsReportedNotSwallowed)
{
    // Writing to /dev/full fails, so the test is skipped where that device is absent.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    try {
        AppendDayFileLine(QStringLiteral("/dev/full"), {"1", "2", "3"});
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Text(), QStringLiteral("/dev/full: Disk full"));
    }
}

} // namespace
