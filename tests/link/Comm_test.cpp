// The serial port component over a real pseudo-terminal.
#include "EventPump.h"
#include "PtyPeer.h"

#include "link/Comm.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <termios.h>

namespace {

// Each test gets its own pseudo-terminal peer and port; SetUp points the port at the peer's slave
// path before any test opens it. The callbacks only count or collect, so tests can poll them with
// PumpUntil.
class CommTest : public testing::Test {
protected:
    void SetUp() override
    {
        comm.SetCommName(peer.DevicePath());
        comm.OnSendDataEmpty = [this](TComm *) { ++sendDataEmpty; };
        comm.OnRequestHangup = [this](TComm *) { ++hangups; };
        comm.OnReceiveData = [this](TComm *, const std::uint8_t *buffer, std::uint16_t length) {
            received.append(reinterpret_cast<const char *>(buffer), length);
            // Reads one byte past the block, so this holds only if the port hands over each block
            // with a zero after its last byte; once one block lacks it, the flag stays false.
            terminatedBlocks = terminatedBlocks && buffer[length] == 0;
        };
    }

    TPtyPeer peer;
    TComm comm;
    int sendDataEmpty = 0;
    int hangups = 0;
    QByteArray received;
    bool terminatedBlocks = true;
};

TEST_F(CommTest, TransmissionCompleteIsReportedOnceAfterOpenAndAgainOnlyAfterWrites)
{
    comm.OpenComm();
    comm.OpenComm(); // already open: nothing happens
    ASSERT_TRUE(PumpUntil([&] { return sendDataEmpty > 0; }));
    // Pumping another 100 ms after the first notice would catch a second notice caused by the
    // repeated open.
    PumpFor(100);
    EXPECT_EQ(sendDataEmpty, 1);

    const std::uint8_t first[] = {'A', 'B'};
    const std::uint8_t second[] = {'C', 'D', 'E'};
    EXPECT_TRUE(comm.SendData(first, 2));
    EXPECT_TRUE(comm.SendData(second, 3));
    // The two blocks may reach the peer as one run; reading five bytes checks their order, not how
    // they were split.
    EXPECT_EQ(peer.Read(5), "ABCDE");
    ASSERT_TRUE(PumpUntil([&] { return sendDataEmpty >= 2; }));
    PumpFor(50);
    // The two writes give one or two further notices, depending on whether the line drained
    // between them, so the total after the open lies between 2 and 3.
    EXPECT_LE(sendDataEmpty, 3);
}

TEST_F(CommTest, ReceivedBytesArriveAsZeroTerminatedBlocks)
{
    comm.OpenComm();
    peer.Write("hello");
    ASSERT_TRUE(PumpUntil([&] { return received.size() >= 5; }));
    EXPECT_EQ(received, "hello");
    EXPECT_TRUE(terminatedBlocks);
}

TEST_F(CommTest, SendDataRefusesEmptyBlocksAndAClosedPort)
{
    const std::uint8_t byte[] = {0x44};
    // Before any open, the port refuses a block.
    EXPECT_FALSE(comm.SendData(byte, 1));
    comm.OpenComm();
    EXPECT_FALSE(comm.SendData(byte, 0));
    comm.CloseComm();
    comm.CloseComm(); // closed: nothing happens
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_FALSE(comm.SendData(byte, 1));
    // A 100 ms read that returns nothing shows that no refused byte reached the line.
    EXPECT_TRUE(peer.Read(1, 100).isEmpty());
}

TEST_F(CommTest, PeerGoneRequestsHangupAndEndsTransmitting)
{
    comm.OpenComm();
    // Closing the master makes the slave side see a hangup, which the port reports through
    // OnRequestHangup.
    peer.CloseMaster();
    ASSERT_TRUE(PumpUntil([&] { return hangups > 0; }));

    // The transmit thread learns of it at its next write and ends; later sends are refused.
    const std::uint8_t byte[] = {0x44};
    comm.SendData(byte, 1);
    // CanSend turns false only once the transmit thread has met the dead line, so the test waits
    // for it instead of checking at once.
    ASSERT_TRUE(PumpUntil([&] { return !comm.CanSend(); }));
    EXPECT_FALSE(comm.SendData(byte, 1));
    EXPECT_TRUE(comm.IsOpen()); // formally open until closed
    comm.CloseComm();
    EXPECT_FALSE(comm.IsOpen());
}

TEST_F(CommTest, ReopensUnderAnotherName)
{
    comm.OpenComm();
    TPtyPeer other;
    comm.SetCommName(other.DevicePath()); // no effect until the next open
    const std::uint8_t byte[] = {0x55};
    comm.SendData(byte, 1);
    // The open port still writes to the first peer despite the new name.
    EXPECT_EQ(peer.Read(1), QByteArray(1, 0x55));
    comm.CloseComm();
    comm.OpenComm();
    comm.SendData(byte, 1);
    EXPECT_EQ(other.Read(1), QByteArray(1, 0x55));
}

TEST_F(CommTest, OpenFailuresRaiseTheirMessagesAndHoldNothing)
{
    QTemporaryDir dir;
    const QString regularFile = dir.filePath(QStringLiteral("plain"));
    QFile file(regularFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TComm holder;
    holder.SetCommName(peer.DevicePath());
    // holder keeps the peer's slave open so that the third case finds it busy; holder is closed
    // only after the loop.
    holder.OpenComm();

    const QString opening = QStringLiteral("Error opening serial port\n");
    const struct {
        QString name;
        QString message;
    } cases[] = {
        {dir.filePath(QStringLiteral("absent")), opening + dir.filePath(QStringLiteral("absent: not present"))},
        {QStringLiteral("NOPORT"), opening + QStringLiteral("NOPORT: no such port")},
        // held by holder, also against root
        {peer.DevicePath(), opening + peer.DevicePath() + QStringLiteral(": busy (another program holds it)")},
        {regularFile, QStringLiteral("File handle is not a comm handle ")},
        {QStringLiteral("/dev/null"), QStringLiteral("Cannot setup comm buffer")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Every case reuses the same TComm, so a failed open must leave it closed for the next
        // case, which IsOpen checks below.
        comm.SetCommName(c.name);
        try {
            comm.OpenComm();
            ADD_FAILURE() << "opened";
        } catch (const ECommsError &error) {
            EXPECT_EQ(error.Text().toStdString(), c.message.toStdString());
        }
        EXPECT_FALSE(comm.IsOpen());
    }
    holder.CloseComm();
    comm.SetCommName(peer.DevicePath());
    // Succeeding here shows that no failed attempt kept the device held.
    EXPECT_NO_THROW(comm.OpenComm());
}

TEST_F(CommTest, LineSettingsFollowThePropertiesAtOnce)
{
    comm.SetBaudRate(2400);
    comm.SetOutx_XonXoffFlow(false);
    comm.OpenComm();
    // Value-initialized, so fields that tcgetattr leaves alone compare as zero.
    termios tio{};
    // The master reports the slave's settings.
    ASSERT_EQ(tcgetattr(peer.MasterHandle(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t{B2400});
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t{CS8});
    // Of these flags only CREAD and CLOCAL may be set, which means one stop bit and no parity.
    EXPECT_EQ(tio.c_cflag & (CREAD | CLOCAL | PARENB | CSTOPB), tcflag_t{CREAD | CLOCAL});
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // Input flow is left at its default, which this expectation shows to be on; IXON is cleared by
    // SetOutx_XonXoffFlow(false).
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t{IXOFF});
    EXPECT_EQ(tio.c_cc[VSTART], 0x11);
    EXPECT_EQ(tio.c_cc[VSTOP], 0x13);
    // VMIN 1 with VTIME 0 makes each read return as soon as one byte is there, with no timer.
    EXPECT_EQ(tio.c_cc[VMIN], 1);
    EXPECT_EQ(tio.c_cc[VTIME], 0);

    // A pseudo-terminal keeps 8 data bits and no parity whatever is asked, so only these show.
    comm.SetBaudRate(9600);
    comm.SetStopBits(TStopBits::_2);
    comm.SetInx_XonXoffFlow(false);
    // No reopen happens between the setters and this read, so the new settings reach the already
    // open line.
    ASSERT_EQ(tcgetattr(peer.MasterHandle(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t{B9600});
    EXPECT_EQ(tio.c_cflag & CSTOPB, tcflag_t{CSTOPB});
    EXPECT_EQ(tio.c_iflag & IXOFF, 0u);
}

TEST_F(CommTest, SpeedWithoutADriverCodeKeepsTheSpeedAndStillMakesTheLineRaw)
{
    // The peer leaves the line as a fresh terminal has it: echo and whole lines.
    termios before{};
    ASSERT_EQ(tcgetattr(peer.MasterHandle(), &before), 0);
    ASSERT_NE(before.c_lflag & (ICANON | ECHO), 0u);
    comm.SetBaudRate(14400);
    comm.OpenComm();
    termios tio{};
    ASSERT_EQ(tcgetattr(peer.MasterHandle(), &tio), 0);
    // The output speed equals the fresh terminal's, so asking for 14400 leaves the speed
    // untouched.
    EXPECT_EQ(cfgetospeed(&tio), cfgetospeed(&before));
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);

    // A frame without a line end reaches the link, and nothing is echoed to the scale.
    peer.Write("\x02");
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 1; }));
    // A 100 ms read that finds nothing shows the byte was not echoed back.
    EXPECT_TRUE(peer.Read(1, 100).isEmpty());
}

} // namespace
