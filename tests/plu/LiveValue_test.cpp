// The live value query against the simulator: readings, the three states, and which error a
// silent scale or a broken frame gives.

#include "SimLinkTest.h"
#include "plu/LiveValue.h"

#include <gtest/gtest.h>

namespace {

class LiveValueTest : public SimLinkTest {
protected:
    std::optional<QString> Poll() { return GetAllValue(link, *progress); }
};

struct FrameCase {
    const char *text; // the 20 characters between STX and ETX
    const char *line;
};

void PrintTo(const FrameCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class LiveFrameTest : public LiveValueTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(LiveFrameTest, GivesTheLineOfTheFrame)
{
    sim->SetLiveFrame(GetParam().text);

    EXPECT_EQ(Poll(), QString::fromLatin1(GetParam().line));

    EXPECT_EQ(FramesHex(), QStringList{"05"}); // no connect, start or disconnect
    EXPECT_EQ(progress->Statuses, (QStringList{"Connect...", "Disconnect..."}));
    EXPECT_TRUE(progress->Errors.isEmpty());
    EXPECT_FALSE(progress->Visible);
    EXPECT_FALSE(link.FrameMode);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LiveFrameTest,
    ::testing::Values(FrameCase{" 01250 001240 001550", "1.250kg;12.40;15.50"},
                      FrameCase{"-01250x001240y001550", "-1.250kg;12.40;15.50"},
                      FrameCase{"+00000 000000 000000", "0.000kg;0.00;0.00"},
                      FrameCase{" 0a250 001240 00?550", "0.000kg;12.40;0.00"}, // not a number: 0
                      FrameCase{"IIIIIIIIIIIIIIIIIIII", "scale indication is unstable"},
                      FrameCase{"NNNNNNNNNNNNNNNNNNNN", "scale plate is lifted"},
                      FrameCase{"SSSSSSSSSSSSSSSSSSSS", "scale indication is in overflow"}));

TEST_F(LiveValueTest, StateTextsComeFromTheMessageTable)
{
    MessageTable::Instance().SetText(Msg::LiftedError, QStringLiteral("plato levantado"));
    sim->SetLiveFrame(ScaleSimulator::StateText('N'));

    EXPECT_EQ(Poll(), QStringLiteral("plato levantado"));
}

TEST_F(LiveValueTest, UsesTheLocalesDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German));

    EXPECT_EQ(Poll(), QStringLiteral("1,250kg;12,40;15,50"));
}

TEST_F(LiveValueTest, ASilentScaleGivesConnectError)
{
    link.RetryCount = 1;
    sim->StopAnsweringAfter(0);

    EXPECT_FALSE(Poll());

    EXPECT_EQ(progress->Errors, QStringList{"Connect...Error!"});
    EXPECT_EQ(FramesHex(), (QStringList{"05", "05"}));
    EXPECT_FALSE(progress->Visible);
    EXPECT_FALSE(link.FrameMode);
}

TEST_F(LiveValueTest, AShortFrameIsAProtocolErrorAndAddsNothing)
{
    SimFaults faults;
    faults.ShortLiveFrame = true;
    sim->SetFaults(faults);

    EXPECT_FALSE(Poll());

    EXPECT_EQ(progress->Errors, QStringList{"Protocol...Error!"});
    EXPECT_FALSE(link.ShortFrame);
    EXPECT_FALSE(link.FrameMode);

    // The flag does not outlive the poll that saw the short frame: a later silence is a
    // connection error again.
    link.RetryCount = 0;
    sim->SetFaults({});
    sim->StopAnsweringAfter(0);
    EXPECT_FALSE(Poll());
    EXPECT_EQ(progress->Errors, (QStringList{"Protocol...Error!", "Connect...Error!"}));
}

TEST_F(LiveValueTest, ATimeOutWhileShortFrameIsSetGivesProtocolError)
{
    link.RetryCount = 0;
    link.ShortFrame = true;
    sim->StopAnsweringAfter(0);

    EXPECT_FALSE(Poll());

    EXPECT_EQ(progress->Errors, QStringList{"Protocol...Error!"});
    EXPECT_FALSE(link.ShortFrame);
}

TEST_F(LiveValueTest, AFrameOneByteShortAfterAWholeOneIsAProtocolError)
{
    ASSERT_TRUE(Poll()); // leaves a whole frame, ETX included, in the link's buffer
    // 21 bytes: long enough not to count as short, but its end is not where a frame's end is.
    sim->SetLiveFrame(QByteArray("\x02 01250 001240 0015\x03"));

    EXPECT_FALSE(Poll());

    EXPECT_EQ(progress->Errors, QStringList{"Protocol...Error!"});
}

} // namespace
