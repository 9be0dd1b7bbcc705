// PLU transfers over a line that invents, delays and misdirects bytes: a transfer either ends
// with exactly the data that was meant, or fails with a message; it never reports success with
// a difference. The simulator is paced at 9600 bps, so that a stray byte arrives apart from the
// reply it precedes, as on a real line.

#include "SimLinkTest.h"
#include "plu/DownloadPLU.h"
#include "plu/PLUImage.h"
#include "plu/UploadPLU.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

// Replies of the download up to PLU 1's acknowledgement: connect, start, identification,
// connect, start, price decimal read and write, sale block, PLU 1.
constexpr int DownloadReplyOfPLU1 = 9;
// Replies of the upload up to PLU 1's data: as above without the price decimal write.
constexpr int UploadReplyOfPLU1 = 8;

class NoisyLineTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        sim->SetPaceBaud(9600);
        link.RetryInterval = 250;
        for (int n = 1; n <= Map::PLUCount; ++n) {
            table->SetCell(TPLUTable::PriceCol, n, QString::number(n * 1.25 + 100, 'f', 2));
            table->SetUnitIndex(n, n % 3 == 0 ? 1 : 0);
            // The scale starts with other prices, so that a PLU left unwritten shows.
            PokeLocation(Map::PLU(n), Bytes("07123456"));
        }
    }

    bool Download() { return DownloadPLU(link, *progress, codec, *table); }
    bool Upload() { return UploadPLU(link, *progress, codec, *table); }

    /// The image a clean download leaves for PLU n.
    QByteArray Expected(int n)
    {
        std::uint8_t image[4] = {};
        std::uint8_t unit = Map::UnitCodeKg;
        for (int row = 1; row <= n; ++row)
            PLUImage::BuildRow(codec, *table, row, image, unit);
        return QByteArray(reinterpret_cast<const char *>(image), 4);
    }

    /// PLUs whose bytes in the scale differ from what the table says.
    QList<int> Differing()
    {
        QList<int> differing;
        for (int n = 1; n <= Map::PLUCount; ++n)
            if (PLUBytes(n) != Expected(n))
                differing << n;
        return differing;
    }

    /// The PLUs that a read back would have to read, by the frames: reads of PLU locations.
    int PLUReads() const
    {
        return static_cast<int>(FramesHex().filter(QRegularExpression("^55f9(00e|00f|01)")).size());
    }
};

TEST_F(NoisyLineTest, CleanDownloadReadsNothingBack)
{
    ASSERT_TRUE(Download());
    EXPECT_TRUE(Differing().isEmpty());
    EXPECT_EQ(FramesHex().size(), 80);
    EXPECT_EQ(PLUReads(), 0);
}

TEST_F(NoisyLineTest, DownloadUnderStrayBytesAndRejectionsHoldsEveryPriceOrFails)
{
    // Before the fix every acknowledgement after the first stray byte was credited to the next
    // frame, so a rejected PLU was skipped and the download still said OK.
    SimFaults faults;
    faults.NoiseEvery = 4;
    faults.RejectEvery = 4;
    sim->SetFaults(faults);

    const bool done = Download();

    if (done)
        EXPECT_TRUE(Differing().isEmpty()) << "reported OK with differences";
    else
        EXPECT_FALSE(progress->Errors.isEmpty());
    EXPECT_TRUE(done) << progress->Errors.join(' ').toStdString(); // six retries are plenty here
}

TEST_F(NoisyLineTest, DownloadUnderLateRepliesHoldsEveryPriceOrFails)
{
    SimFaults faults;
    faults.LateEvery = 7;
    faults.LateMs = 400; // past the 250 ms time-out: the attempt is sent again
    faults.RejectEvery = 5;
    sim->SetFaults(faults);

    const bool done = Download();

    if (done)
        EXPECT_TRUE(Differing().isEmpty()) << "reported OK with differences";
    else
        EXPECT_FALSE(progress->Errors.isEmpty());
    EXPECT_EQ(progress->Errors.isEmpty(), done);
}

TEST_F(NoisyLineTest, RetransmissionReadsBackFromThereAndRewritesALostWrite)
{
    SimFaults faults;
    faults.StrayBefore = DownloadReplyOfPLU1 + 4; // PLU 5's acknowledgement
    sim->SetFaults(faults);
    // PLU 10 loses its value after it was written, as a write credited with another's
    // acknowledgement would.
    progress->OnPackage = [&](int n) {
        if (n == 20)
            PokeLocation(Map::PLU(10), Bytes("00000000"));
    };

    ASSERT_TRUE(Download()) << progress->Errors.join(' ').toStdString();

    EXPECT_TRUE(Differing().isEmpty());
    EXPECT_EQ(PeekLocation(Map::PriceDecimalByte(false)), Bytes("03"));
    // PLUs 5 to 70 read back once, PLU 10 once more after its rewrite; the stamp too.
    EXPECT_EQ(PLUReads(), 66 + 1);
    EXPECT_EQ(FramesHex().filter("77f90104").size(), 2); // PLU 10 written twice
    EXPECT_TRUE(progress->Statuses.contains("Verify PLU..."));
}

TEST_F(NoisyLineTest, ALocationThatStillDiffersFailsNamingIt)
{
    SimFaults faults;
    faults.StrayBefore = DownloadReplyOfPLU1;
    faults.IgnoreWritesAt = Map::PLU(12).Eeprom;
    sim->SetFaults(faults);

    EXPECT_FALSE(Download());

    EXPECT_EQ(progress->Errors,
              QStringList{"Download PLU...Error! PLU 12 differs in the scale after writing it again"});
    EXPECT_FALSE(FramesHex().contains("3300000000cd")); // no disconnect after a failure
}

TEST_F(NoisyLineTest, UploadWithAStrayByteBeforeAReplyThatPassesTheChecksumOneByteOff)
{
    // PLU 1's reply ends with the checksum 06, equal to the lead byte: one byte off, the reply
    // still sums to 0, and without comparing the echoed header PLU 1 was saved as 4588.00 "kg".
    PokeLocation(Map::PLU(1), Bytes("07003091"));
    SimFaults faults;
    faults.StrayBefore = UploadReplyOfPLU1;
    faults.StrayByte = 0x00;
    sim->SetFaults(faults);

    ASSERT_TRUE(Upload()) << progress->Errors.join(' ').toStdString();

    EXPECT_EQ(table->Cell(TPLUTable::PriceCol, 1), "124.33");
    EXPECT_EQ(table->Cell(TPLUTable::UnitCol, 1), "Pzs");
}

struct UploadFaultCase {
    const char *name;
    SimFaults faults;
};

void PrintTo(const UploadFaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class NoisyUploadTest : public NoisyLineTest, public ::testing::WithParamInterface<UploadFaultCase> {};

TEST_P(NoisyUploadTest, SavesExactlyTheScalesPLUsOrFails)
{
    for (int n = 1; n <= Map::PLUCount; ++n)
        PokeLocation(Map::PLU(n),
                     QByteArray::fromHex(QByteArray::number(n % 2 ? 0 : 7, 16).rightJustified(2, '0') +
                                         QByteArray::number(n * 997, 16).rightJustified(6, '0')));
    sim->SetFaults(GetParam().faults);

    const bool done = Upload();

    // Each fault alone is well within six retries.
    ASSERT_TRUE(done) << progress->Errors.join(' ').toStdString();
    for (int n = 1; n <= Map::PLUCount; ++n) {
        EXPECT_EQ(table->Cell(TPLUTable::PriceCol, n), QString::number(n * 997 / 100.0, 'f', 2))
            << "PLU " << n;
        EXPECT_EQ(table->UnitIndex(n), n % 2 ? 0 : 1) << "PLU " << n;
    }
}

SimFaults Faults(int noise, int late, int misaddress, int corrupt)
{
    SimFaults faults;
    faults.NoiseEvery = noise;
    faults.LateEvery = late;
    faults.LateMs = 400;
    faults.MisaddressEvery = misaddress;
    faults.CorruptEvery = corrupt;
    return faults;
}

INSTANTIATE_TEST_SUITE_P(Faults, NoisyUploadTest,
                         ::testing::Values(
                             // Before the fix one stray byte misaligned every retransmission.
                             UploadFaultCase{"stray bytes", Faults(5, 0, 0, 0)},
                             UploadFaultCase{"late replies", Faults(0, 9, 0, 0)},
                             UploadFaultCase{"replies for another address", Faults(0, 0, 4, 0)},
                             UploadFaultCase{"all at once", Faults(7, 11, 6, 5)}));

} // namespace
