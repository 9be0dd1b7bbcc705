// The PLU upload against the simulator: the table filled from the scale, the adopted price mode,
// the stamp written back, each step's error text, and the table marked modified in every case.

#include "SimLinkTest.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "plu/UploadPLU.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

class UploadPLUTest : public SimLinkTest {
protected:
    // Runs the upload over the fixture's link, progress, codec and table; returns false when a
    // step fails.
    bool Upload() { return UploadPLU(link, *progress, codec, *table); }

    QString ConfigValue(const char *key) const
    {
        return TIniFile(Prices().ConfigPath).ReadString("default", key, "(none)");
    }
};

TEST_F(UploadPLUTest, FillsTheTableFromTheScaleAndAdoptsItsMode)
{
    // 0x2b carries code 11, the two-decimal mode with dot 11, in its low bits.
    PokeLocation(Map::PriceDecimalByte(false), Bytes("2b")); // high bits are the scale's own
    // The middle four bytes of the sale block, 12345678, are the stamp that the upload writes
    // back.
    PokeLocation(Map::SaleBlock, Bytes("0000000000 12345678 0000"));
    PokeLocation(Map::PLU(1), Bytes("07003039"));
    PokeLocation(Map::PLU(2), Bytes("00000064"));
    PokeLocation(Map::PLU(3), Bytes("05000001")); // an unknown unit code keeps the cleared unit
    // This name is set before the upload to show that the table is cleared first: row 2's name
    // ends empty.
    table->SetCell(TPLUTable::NameCol, 2, QStringLiteral("Apples"));
    table->CurrentFileName = QStringLiteral("/tmp/old.SLX");

    ASSERT_TRUE(Upload());

    const QStringList frames = FramesHex();
    // There are seven frames before the PLUs, one read for each of PLUs 1 to 70 at frames 7 to 76,
    // the stamp write at 77 and the disconnect at 78.
    ASSERT_EQ(frames.size(), 79);
    EXPECT_EQ(frames.mid(0, 8), (QStringList{"44", "1100000000ef", "5501000001a9", "44", "1100000000ef",
                                             "55f400000bac", "558300b9016e", "55f900e004ce"}));
    EXPECT_EQ(frames[76], "55f901f404b9");
    EXPECT_EQ(frames[77], "77f90000041234567878");
    EXPECT_EQ(frames[78], "3300000000cd");
    EXPECT_EQ(PeekLocation(Map::Stamp), Bytes("12345678"));

    EXPECT_EQ(Prices().Options.PriceDot, 11);
    EXPECT_EQ(ConfigValue("Price Dot"), "11");
    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 1), "123.45");
    EXPECT_EQ(table->RawPrice(1), "123.45");
    // Unit code 7 shows as Pzs, and 0x003039, which is 12345, shows as 123.45 in the adopted
    // two-decimal mode.
    EXPECT_EQ(table->Cell(TPLUTable::UnitCol, 1), "Pzs");
    EXPECT_EQ(table->UnitIndex(1), 1);
    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 2), "1.00");
    EXPECT_EQ(table->Cell(TPLUTable::UnitCol, 2), "kg");
    EXPECT_EQ(table->Cell(TPLUTable::NameCol, 2), "");
    // Code 5 is unknown, so row 3 keeps the cleared unit index 0 while its price of 1 reads 0.01.
    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 3), "0.01");
    EXPECT_EQ(table->UnitIndex(3), 0);
    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 70), "0.00");
    EXPECT_TRUE(table->CurrentFileName.isEmpty());
    EXPECT_TRUE(table->TableModified);

    EXPECT_EQ(progress->Statuses,
              (QStringList{"Connect...", "Connect...", "Upload PLU...", "Disconnect..."}));
    EXPECT_TRUE(progress->Errors.isEmpty());
    // There is one package per PLU row, 70 in all.
    EXPECT_EQ(progress->TotalPackages, 70);
    EXPECT_EQ(progress->Packages.size(), 70u);
    EXPECT_FALSE(progress->Visible);
}

TEST_F(UploadPLUTest, OldMapReadsThePriceDecimalByteAtAddress3)
{
    // For the old variant the code is read from the other location, so 00 gives no decimals and
    // the 09 poked at the usual place is ignored.
    sim->SetIdentification(Map::OldVariantId);
    PokeLocation(Map::PriceDecimalByte(true), Bytes("00"));
    PokeLocation(Map::PriceDecimalByte(false), Bytes("09"));
    PokeLocation(Map::PLU(1), Bytes("07003039"));

    ASSERT_TRUE(Upload());

    // Frame 6 is the price decimal byte read, now at address 3.
    EXPECT_EQ(FramesHex()[6], "558300030124");
    EXPECT_EQ(Prices().Options.PriceDecimal, 0);
    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 1), "12345");
}

// Each case gives the scale byte, the options and row 1 text expected after adoption, and
// config.ini's Price Dot as seen when PLU 1 is read.
struct AdoptCase {
    const char *scaleByte;
    int priceDecimal;
    int priceDot;
    double priceMax;
    int priceLength;
    const char *row1;      // PLU 1 holding the integer 12345
    const char *configDot; // "Price Dot" in config.ini as the first PLU is read
};

void PrintTo(const AdoptCase &c, std::ostream *os)
{
    *os << "scale byte " << c.scaleByte;
}

class UploadAdoptTest : public UploadPLUTest, public ::testing::WithParamInterface<AdoptCase> {};

TEST_P(UploadAdoptTest, ScaleCodeSetsTheModeBeforeAnyPLUIsRead)
{
    const AdoptCase c = GetParam();
    PokeLocation(Map::PriceDecimalByte(false), Bytes(c.scaleByte));
    PokeLocation(Map::PLU(1), Bytes("00003039"));
    QString configAtFirstPLU;
    // Takes config.ini's value when package 1 starts, showing that the mode was saved before any
    // PLU was read.
    progress->OnPackage = [&](int n) {
        if (n == 1)
            configAtFirstPLU = ConfigValue("Price Dot");
    };

    ASSERT_TRUE(Upload());

    const TIniOptions &options = Prices().Options;
    EXPECT_EQ(options.PriceDecimal, c.priceDecimal);
    EXPECT_EQ(options.PriceDot, c.priceDot);
    EXPECT_DOUBLE_EQ(options.PriceMax, c.priceMax);
    EXPECT_EQ(options.PriceLength, c.priceLength);
    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 1), c.row1);
    EXPECT_EQ(configAtFirstPLU, c.configDot);
}

// 0x70 keeps code 0 once its high bits are dropped, so 12345 shows without decimals; 0xfb gives
// code 11.
INSTANTIATE_TEST_SUITE_P(Codes, UploadAdoptTest,
                         ::testing::Values(AdoptCase{"09", 1, 9, 999999.9, 8, "1234.5", "9"},
                                           AdoptCase{"fb", 2, 11, 99999.99, 8, "123.45", "11"},
                                           AdoptCase{"70", 0, 0, 9999999, 7, "12345", "0"},
                                           AdoptCase{"07", 3, 7, 9999.999, 8, "12.345", "7"},
                                           // No mode has code 5: the mode in force stays, unsaved.
                                           AdoptCase{"05", 2, 3, 99999.99, 8, "123.45", "(none)"}));

struct UploadFailingStep {
    int answered;
    const char *error;
};

void PrintTo(const UploadFailingStep &step, std::ostream *os)
{
    *os << "silent after " << step.answered << " frames";
}

class UploadStepFailureTest : public UploadPLUTest,
                              public ::testing::WithParamInterface<UploadFailingStep> {};

TEST_P(UploadStepFailureTest, ShowsTheStepsTextAndLeavesTheTableModified)
{
    const UploadFailingStep step = GetParam();
    PokeLocation(Map::PLU(1), Bytes("07003039"));
    // Row 70 is never read, so this 9.99 turning into 0.00 shows the table is cleared even when
    // the first frame gets no answer.
    table->SetCell(TPLUTable::PriceCol, 70, QStringLiteral("9.99"));
    link.RetryCount = 1;
    // With RetryCount 1 the failing frame goes out twice, so answered plus two frames are sent and
    // the last two match.
    sim->StopAnsweringAfter(step.answered);

    EXPECT_FALSE(Upload());

    EXPECT_EQ(progress->Errors, QStringList{step.error});
    EXPECT_FALSE(progress->Visible);
    EXPECT_TRUE(table->TableModified);
    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 70), "0.00"); // cleared, not read
    const QStringList frames = FramesHex();
    ASSERT_EQ(frames.size(), step.answered + 2);
    EXPECT_EQ(frames[step.answered], frames[step.answered + 1]);
}

// Frames 3 and 4 form a second connect; frame 2 is the parameter read, with its own text.
INSTANTIATE_TEST_SUITE_P(EveryStep, UploadStepFailureTest,
                         ::testing::Values(UploadFailingStep{0, "Connect...Error!"},
                                           UploadFailingStep{1, "Connect...Error!"},
                                           UploadFailingStep{2, "Upload Parameter...Error!"},
                                           UploadFailingStep{3, "Connect...Error!"},
                                           UploadFailingStep{4, "Connect...Error!"},
                                           UploadFailingStep{5, "Sale report...Error!"}, // sale block
                                           UploadFailingStep{6, "Sale report...Error!"}, // price decimal byte
                                           UploadFailingStep{7, "Upload PLU...Error!"},  // PLU 1
                                           UploadFailingStep{76, "Upload PLU...Error!"}, // PLU 70
                                           UploadFailingStep{77, "Download PLU...Error!"}, // stamp
                                           UploadFailingStep{78, "Disconnect...Error!"}));

TEST_F(UploadPLUTest, RowsReadBeforeAFailureKeepTheirValues)
{
    PokeLocation(Map::PLU(1), Bytes("07003039"));
    PokeLocation(Map::PLU(2), Bytes("07003039"));
    link.RetryCount = 1;
    // Frames 0 to 7 are answered, PLU 1 being frame 7, so the read of PLU 2 at frame 8 fails.
    sim->StopAnsweringAfter(7 + 1); // PLU 1 read, PLU 2 not

    EXPECT_FALSE(Upload());

    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 1), "123.45");
    EXPECT_EQ(table->Cell(TPLUTable::UnitCol, 1), "Pzs");
    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 2), "0.00");
    EXPECT_EQ(table->Cell(TPLUTable::UnitCol, 2), "kg");
}

TEST_F(UploadPLUTest, ConfigThatCannotBeWrittenEndsTheCommandWithTheProgressClosed)
{
    PokeLocation(Map::PriceDecimalByte(false), Bytes("09"));
    // Saving the adopted code 9 throws because the folder does not exist.
    Prices().ConfigPath = configDir.path() + QStringLiteral("/missing/config.ini");

    EXPECT_THROW(Upload(), EIniFileException);

    EXPECT_FALSE(progress->Visible);
    // The exception ends the command without an error status, and the progress is still closed.
    EXPECT_TRUE(progress->Errors.isEmpty());
    EXPECT_TRUE(table->TableModified);
    EXPECT_EQ(Prices().Options.PriceDot, 9); // adopted in memory before the save failed
    // Nothing after the price decimal byte was sent.
    EXPECT_EQ(FramesHex().size(), 7);
}

} // namespace
