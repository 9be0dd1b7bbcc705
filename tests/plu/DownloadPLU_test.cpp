// The PLU download against the simulator: the frames sent, what the scale ends up holding, each
// step's error text, Cancel, and the refusal of prices the scale cannot hold.

#include "SimLinkTest.h"
#include "plu/DownloadPLU.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

// Runs the download over the simulator link with the fixture's progress, codec and table,
// returning whether it completed.
class DownloadPLUTest : public SimLinkTest {
protected:
    bool Download() { return DownloadPLU(link, *progress, codec, *table); }
};

TEST_F(DownloadPLUTest, SendsTheWorkedFramesAndTheScaleHoldsTheTable)
{
    // The low bits of this byte take the price code while its high bits stay: 0x20 becomes 0x23
    // after this download.
    PokeLocation(Map::PriceDecimalByte(false), Bytes("20"));
    PokeLocation(Map::SaleBlock, Bytes("0000000000 0000012c 0000"));
    table->SetCell(TPLUTable::PriceCol, 1, QStringLiteral("12.50"));
    table->SetCell(TPLUTable::PriceCol, 70, QStringLiteral("1.00"));
    table->SetUnit(70, 1);

    ASSERT_TRUE(Download());

    const QStringList frames = FramesHex();
    // 80 frames: 8 opening frames, 70 PLU writes, the stamp write and the disconnect.
    ASSERT_EQ(frames.size(), 80);
    // Connect, start, parameter read, a second connect and start, price decimal read, its write,
    // and the sale block read.
    const QStringList opening{"44",           "1100000000ef", "5501000001a9",   "44",
                              "1100000000ef", "558300b9016e", "778300b9012329", "55f400000bac"};
    EXPECT_EQ(frames.mid(0, 8), opening);
    // PLU 1 is written at address 0xe0 with 12.50 sent as 1250 (0x4e2); each later PLU sits 4
    // bytes further, so PLU 70 is at 0xe0 + 69·4 = 0x1f4.
    EXPECT_EQ(frames[8], "77f900e004000004e2c6");
    EXPECT_EQ(frames[9], "77f900e40400000000a8");
    EXPECT_EQ(frames[77], "77f901f404070000642c");
    // The stamp read from the sale block, 0x0000012c, is written back to address 0 after the last
    // PLU.
    EXPECT_EQ(frames[78], "77f90000040000012c5f");
    EXPECT_EQ(frames[79], "3300000000cd");

    EXPECT_EQ(PeekLocation(Map::PriceDecimalByte(false)), Bytes("23"));
    // Each PLU is 4 bytes: a unit code (00 for kg, 07 for Pzs) followed by the price in three
    // bytes.
    EXPECT_EQ(PLUBytes(1), Bytes("000004e2"));
    EXPECT_EQ(PLUBytes(2), Bytes("00000000"));
    EXPECT_EQ(PLUBytes(70), Bytes("07000064"));
    EXPECT_EQ(PeekLocation(Map::Stamp), Bytes("0000012c"));

    EXPECT_EQ(progress->Statuses, (QStringList{"Connect...", "Download PLU...", "Disconnect..."}));
    EXPECT_TRUE(progress->Errors.isEmpty());
    // One progress package per PLU, numbered 1 to 70; the opening and closing frames are not
    // counted.
    EXPECT_EQ(progress->TotalPackages, 70);
    ASSERT_EQ(progress->Packages.size(), 70u);
    EXPECT_EQ(progress->Packages.front(), 1);
    EXPECT_EQ(progress->Packages.back(), 70);
    EXPECT_FALSE(progress->Visible);
    // A completed download leaves TableModified false.
    EXPECT_FALSE(table->TableModified);
}

TEST_F(DownloadPLUTest, OldMapMovesThePriceDecimalByteAndKeepsItsHighBits)
{
    sim->SetIdentification(Map::OldVariantId);
    PokeLocation(Map::PriceDecimalByte(true), Bytes("45"));
    PokeLocation(Map::PriceDecimalByte(false), Bytes("44"));
    // A stamp with its top bit set comes back byte for byte.
    PokeLocation(Map::SaleBlock, Bytes("0102030405 ff008001 0607"));
    Prices().Options.PriceDot = 7;

    ASSERT_TRUE(Download());

    // With the old map, the price decimal byte is read from another address; only that byte
    // changes, and the new map's byte keeps 0x44.
    EXPECT_EQ(FramesHex()[5], "558300030124");
    EXPECT_EQ(PeekLocation(Map::PriceDecimalByte(true)), Bytes("47"));
    EXPECT_EQ(PeekLocation(Map::PriceDecimalByte(false)), Bytes("44"));
    EXPECT_EQ(PeekLocation(Map::Stamp), Bytes("ff008001"));
    EXPECT_EQ(PLUBytes(1), Bytes("00000000"));
}

TEST_F(DownloadPLUTest, UnitCodesFollowTheUnitIndexOrThePreviousPLU)
{
    // An index of -1 takes the previous PLU's code, so PLU 5 copies PLU 4's 07. An index of 5 is
    // sent as kg here.
    table->SetUnitIndex(1, -1); // no previous PLU: sent as kg
    table->SetUnitIndex(4, 1);
    table->SetUnitIndex(5, -1);
    table->SetUnitIndex(6, 0);
    table->SetUnitIndex(7, 5);

    ASSERT_TRUE(Download());

    const char *expected[] = {"00", "00", "00", "07", "07", "00", "00"};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(PLUBytes(n).left(1), Bytes(expected[n - 1])) << "PLU " << n;
}

TEST_F(DownloadPLUTest, NoDecimalsRoundHalvesToEvenAndNonNumbersSendZero)
{
    // With no decimals, 12.5 rounds to 12 (0x0c) and 13.5 to 14 (0x0e). Text that is not a number,
    // and an empty cell, are both sent as zero, overwriting PLU 3's earlier bytes.
    UseMode(pmDecimal0);
    table->SetCell(TPLUTable::PriceCol, 1, QStringLiteral("12.5"));
    table->SetCell(TPLUTable::PriceCol, 2, QStringLiteral("13.5"));
    table->SetCell(TPLUTable::PriceCol, 3, QStringLiteral("abc"));
    table->SetCell(TPLUTable::PriceCol, 4, QString());
    PokeLocation(Map::PLU(3), Bytes("00112233"));

    ASSERT_TRUE(Download());

    EXPECT_EQ(PLUBytes(1), Bytes("0000000c"));
    EXPECT_EQ(PLUBytes(2), Bytes("0000000e"));
    EXPECT_EQ(PLUBytes(3), Bytes("00000000"));
    EXPECT_EQ(PLUBytes(4), Bytes("00000000"));
    EXPECT_EQ(PeekLocation(Map::PriceDecimalByte(false)), Bytes("00"));
}

TEST_F(DownloadPLUTest, CancelDuringPLU30EndsSilentlyWithEarlierPLUsWritten)
{
    for (int n = 1; n <= TPLUTable::RowCount; ++n)
        table->SetCell(TPLUTable::PriceCol, n, QStringLiteral("1.00"));
    // Cancel is pressed while package 30 is being sent.
    progress->CancelAtPackage = 30;

    EXPECT_FALSE(Download());

    EXPECT_TRUE(progress->CancelPressed);
    EXPECT_TRUE(progress->Errors.isEmpty());
    EXPECT_EQ(progress->ProgressState(), TProgressState::Closed);
    EXPECT_EQ(progress->Packages.back(), 30);
    for (int n = 1; n <= 29; ++n)
        EXPECT_EQ(PLUBytes(n), Bytes("00000064")) << "PLU " << n;
    // PLU 30's frame was already on the line when Cancel was pressed; nothing after it is sent.
    for (int n = 31; n <= 70; ++n)
        EXPECT_EQ(PLUBytes(n), Bytes("00000000")) << "PLU " << n;
    const QStringList frames = FramesHex();
    // At most the 8 opening frames and 30 PLU writes; no disconnect frame follows a Cancel.
    EXPECT_LE(frames.size(), 8 + 30);
    EXPECT_FALSE(frames.contains("3300000000cd"));
}

// Where the simulator stops answering, and the error line expected for that step.
struct FailingStep {
    int answered;      // frames answered before the simulator falls silent
    const char *error; // the text the operator sees
};

void PrintTo(const FailingStep &step, std::ostream *os)
{
    *os << "silent after " << step.answered << " frames";
}

class DownloadStepFailureTest : public DownloadPLUTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(DownloadStepFailureTest, ShowsTheStepsTextAndStopsThere)
{
    const FailingStep step = GetParam();
    // With one retry, each unanswered frame is sent twice before the step fails.
    link.RetryCount = 1;
    sim->StopAnsweringAfter(step.answered);

    EXPECT_FALSE(Download());

    EXPECT_EQ(progress->Errors, QStringList{step.error});
    EXPECT_EQ(progress->ProgressState(), TProgressState::Closed);
    EXPECT_FALSE(progress->Visible);
    // The failing step was sent twice (RetryCount 1) and no later step was tried.
    const QStringList frames = FramesHex();
    ASSERT_EQ(frames.size(), step.answered + 2);
    EXPECT_EQ(frames[step.answered], frames[step.answered + 1]);
}

// Connect and start failures read "Connect...". The parameter read reads "Upload Parameter...".
// The two reads before the PLUs read "Sale report...". Every write up to and including the stamp
// reads "Download PLU...".
INSTANTIATE_TEST_SUITE_P(EveryStep, DownloadStepFailureTest,
                         ::testing::Values(FailingStep{0, "Connect...Error!"}, // connect
                                           FailingStep{1, "Connect...Error!"}, // start
                                           FailingStep{2, "Upload Parameter...Error!"},
                                           FailingStep{3, "Connect...Error!"},       // second connect
                                           FailingStep{4, "Connect...Error!"},       // second start
                                           FailingStep{5, "Sale report...Error!"},   // price decimal read
                                           FailingStep{6, "Download PLU...Error!"},  // its write
                                           FailingStep{7, "Sale report...Error!"},   // sale block
                                           FailingStep{8, "Download PLU...Error!"},  // PLU 1
                                           FailingStep{77, "Download PLU...Error!"}, // PLU 70
                                           FailingStep{78, "Download PLU...Error!"}, // stamp
                                           FailingStep{79, "Disconnect...Error!"}));

TEST_F(DownloadPLUTest, FailureAfterThePriceCodeLeavesItWritten)
{
    PokeLocation(Map::PriceDecimalByte(false), Bytes("20"));
    link.RetryCount = 1;
    // The 8 opening frames and the writes of PLUs 1 to 9 are answered, so the price code written
    // earlier stays on the scale and PLU 10 fails.
    sim->StopAnsweringAfter(8 + 9); // PLUs 1..9 written, PLU 10 not

    EXPECT_FALSE(Download());

    EXPECT_EQ(progress->Errors, QStringList{"Download PLU...Error!"});
    EXPECT_EQ(PeekLocation(Map::PriceDecimalByte(false)), Bytes("23"));
    // PLU 10's package was already reported before its frame went unanswered.
    EXPECT_EQ(progress->Packages.back(), 10);
}

// One price mode, the prices set for some PLUs, and the expected refusal text.
struct UnfitCase {
    TPriceModeIndex mode;
    std::vector<std::pair<int, const char *>> prices; // PLU, price text
    const char *refusal;                              // empty when everything fits
};

void PrintTo(const UnfitCase &c, std::ostream *os)
{
    *os << "mode " << c.mode << ", " << c.prices.size() << " prices";
}

class UnfitPriceTest : public PriceTest, public ::testing::WithParamInterface<UnfitCase> {};

TEST_P(UnfitPriceTest, NamesTheFirstPriceTheScaleCannotHold)
{
    UseMode(GetParam().mode);
    TPLUTable table;
    for (const auto &[n, price] : GetParam().prices)
        table.SetCell(TPLUTable::PriceCol, n, QString::fromUtf8(price));
    EXPECT_EQ(UnfitPriceText(table), QString::fromUtf8(GetParam().refusal));
}

// The price field is three bytes, so the largest value is 16777215 in the mode's smallest unit,
// shown as 167772.15 with two decimals and 16777.215 with three. Prices round before the check:
// 16777215.4 fits, 16777215.5 does not. "-0.00" and "-0.004" round to zero and fit, and "abc" is
// not refused. Only the first PLU that does not fit is named, so PLU 9 is named rather than PLU
// 12.
INSTANTIATE_TEST_SUITE_P(
    Prices, UnfitPriceTest,
    ::testing::Values(
        UnfitCase{
            pmDecimal2Yes, {{5, "-1.00"}}, "PLU 5: price -1.00 does not fit the scale (0.00 to 167772.15)"},
        UnfitCase{pmDecimal2Yes,
                  {{3, "167772.15"}, {9, "200000"}, {12, "-5"}},
                  "PLU 9: price 200000 does not fit the scale (0.00 to 167772.15)"},
        UnfitCase{pmDecimal0,
                  {{1, "16777215.4"}, {2, "16777215.5"}},
                  "PLU 2: price 16777215.5 does not fit the scale (0 to 16777215)"},
        UnfitCase{pmDecimal3Yes,
                  {{70, " -0.001 "}},
                  "PLU 70: price -0.001 does not fit the scale (0.000 to 16777.215)"},
        UnfitCase{pmDecimal2Yes, {{1, "-0.00"}, {2, "-0.004"}, {3, "abc"}, {4, "167772.15"}}, ""}));

TEST_F(DownloadPLUTest, PriceThatDoesNotFitIsRefusedBeforeAnythingIsSent)
{
    table->SetCell(TPLUTable::PriceCol, 5, QStringLiteral("-1.00"));

    EXPECT_FALSE(Download());

    // The progress window was shown only once, to report the refusal, and no frame reached the
    // link.
    EXPECT_EQ(progress->ShowCount, 1);
    EXPECT_EQ(progress->Errors, QStringList{"PLU 5: price -1.00 does not fit the scale (0.00 to 167772.15)"});
    EXPECT_FALSE(progress->Visible);
    EXPECT_TRUE(FramesHex().isEmpty());
    EXPECT_TRUE(link.SendCommand(Map::CmdConnect, 0, 0, 0)); // the link is free and the scale idle
}

} // namespace
