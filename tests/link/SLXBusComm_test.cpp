// The link protocol over a pseudo-terminal, against a peer that replies byte-exactly.
#include "EventPump.h"
#include "PtyPeer.h"

#include "link/Comm.h"
#include "link/SLXBusComm.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace ScaleMemoryMap;

namespace {

// Canned one-byte replies: the tests use 0x02 as an acknowledgement and 0xAA as a rejection.
// Silence writes nothing, so the link waits until its time-out.
const TPeerReply Ack{QByteArray(1, '\x02')};
const TPeerReply Nak{QByteArray(1, '\xAA')};
const TPeerReply Silence{};

// Copies count bytes of a link buffer so they can be compared with QByteArray expectations.
QByteArray Frame(const std::uint8_t *bytes, int count)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), count);
}

// The fixture's link opens on the fixture's peer in SetUp. Tests that need different replies per
// case reopen it on a fresh peer through OpenOn, and each case closes the port again before the
// next.
class LinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        link.SetCommName(peer.DevicePath());
        // Short enough for quick time-outs, long enough that a busy machine replies within it.
        link.RetryInterval = 250;
        // The trailing separator matters because LogFile appends the file name directly.
        link.LogDir = dir.path() + QLatin1Char('/');
        link.SetPortOpen(true);
    }

    /// Cancels the exchange after ms, so a test that would hang fails instead.
    void CancelAfter(int ms)
    {
        // The link is the timer's context, and the timer can fire only while the link's wait
        // dispatches events.
        QTimer::singleShot(ms, &link, [this] { link.Cancel(); });
    }

    /// Reopens the link on a peer of one case, which answers with replies.
    void OpenOn(TPtyPeer &casePeer, const std::vector<TPeerReply> &replies, std::uint8_t retryCount)
    {
        // The responder starts before the link opens, so no request can arrive unanswered.
        casePeer.RespondWith(replies);
        link.SetCommName(casePeer.DevicePath());
        link.SetPortOpen(true);
        link.RetryCount = retryCount;
    }

    // Counts only requests cut by the fixture's own peer, not those of a case peer.
    int Sent() const { return static_cast<int>(peer.Requests().size()); }

    QByteArray LogFile() const
    {
        QFile file(link.LogDir + QStringLiteral("DEBUG.LOG"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    TPtyPeer peer;
    TSLXBusComm link;
};

TEST(LinkChecksumTest, MakesTheCoveredBytesAddUpToZero)
{
    // Each checksum brings the byte sum to zero modulo 256. For example, 0x55+0x01+0x00+0x00+0x01
    // = 0x57 and 0x57+0xA9 = 0x100; two zero bytes need checksum 0.
    const struct {
        const char *bytes;
        std::uint8_t checksum;
    } cases[] = {
        {"11 00 00 00 00", 0xEF}, {"33 00 00 00 00", 0xCD},    {"55 01 00 00 01", 0xA9},
        {"55 92 00 20 01", 0xF8}, {"77 92 00 20 01 ab", 0x2B}, {"00 00", 0x00},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = Bytes(c.bytes);
        EXPECT_EQ(TSLXBusComm::Checksum(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                        static_cast<int>(bytes.size())),
                  c.checksum)
            << c.bytes;
    }
}

TEST_F(LinkTest, SendsTheFramesOfTheWorkedExamples)
{
    peer.Respond([](const QByteArray &request, int) {
        // A read of address 1 is answered without a checksum; every other read gets 0x5A followed
        // by one.
        return request.at(0) == CmdRead ? TPeerReply{DataReply(request, Bytes("5a"), request.at(1) != 1)}
                                        : Ack;
    });
    // DataBuffer holds 0xAB before the commands, so the expected frames show which of them carry
    // data. Only the write frame has ab before its checksum.
    link.DataBuffer[0] = 0xAB;
    EXPECT_TRUE(link.SendCommand(CmdStart, 0, 0, 0));
    EXPECT_TRUE(link.SendCommand(CmdDisconnect, 0, 0, 0));
    EXPECT_TRUE(link.ReadBlock(CmdRead, 1, 0, 1));
    link.DataBuffer[0] = 0xAB;
    EXPECT_TRUE(link.ReadBlock(CmdRead, 0x92, 0x0020, 1));
    EXPECT_EQ(link.DataBuffer[0], 0x5A);
    link.DataBuffer[0] = 0xAB;
    EXPECT_TRUE(link.SendCommand(CmdWrite, 0x92, 0x0020, 1));
    EXPECT_TRUE(link.SendCommand(CmdConnect, 9, 0x1234, 5));
    EXPECT_TRUE(link.SendCommand(CmdPoll, 1, 2, 3));

    // Connect and Poll go out as their single command byte. The others go out as five header bytes
    // and a checksum, with data in between for the write.
    const std::vector<QByteArray> expected = {
        Bytes("11 00 00 00 00 ef"),
        Bytes("33 00 00 00 00 cd"),
        Bytes("55 01 00 00 01 a9"),
        Bytes("55 92 00 20 01 f8"),
        Bytes("77 92 00 20 01 ab 2b"),
        Bytes("44"),
        Bytes("05"),
    };
    EXPECT_EQ(peer.Requests(), expected);
}

TEST_F(LinkTest, AcknowledgementDecidesOnItsFirstByteOnly)
{
    // The bytes after 0x02 must neither reject the frame nor cause a retransmission, hence exactly
    // one request.
    peer.RespondWith({{Bytes("02 aa 55 00")}});
    link.RetryCount = 1;
    link.RetryInterval = 0; // no time-out: only the reply can end the wait
    // A 10 s safety stop: if the acknowledgement were ignored, the test would fail instead of
    // hanging.
    CancelAfter(10000);
    EXPECT_TRUE(link.SendCommand(CmdConnect, 0, 0, 0));
    EXPECT_EQ(Sent(), 1);
}

struct RetryCase {
    const char *name;
    std::uint8_t retryCount;
    std::vector<TPeerReply> replies;
    bool result;
    int transmissions;
};

TEST_F(LinkTest, RetransmitsOnRejectionTimeOutAndStrayBytes)
{
    const std::vector<TPeerReply> sixNaks(6, Nak);
    std::vector<TPeerReply> sixNaksThenAck = sixNaks;
    sixNaksThenAck.push_back(Ack);
    // RetryCount 6 allows seven transmissions. These cases expect a command to succeed only on a
    // reply to an earlier transmission, so the acknowledgements in "last reply unused" and "no
    // retries" do not count.
    const RetryCase cases[] = {
        {"silence", 6, {}, false, 7},
        {"rejections", 6, std::vector<TPeerReply>(9, Nak), false, 7},
        {"last reply unused", 6, sixNaksThenAck, false, 7},
        {"rejection then ack", 6, {Nak, Ack}, true, 2},
        {"time-out then ack", 6, {Silence, Ack}, true, 2},
        {"stray byte then ack", 6, {{Bytes("55")}, Ack}, true, 2},
        {"no retries", 0, {Ack}, false, 1},
    };
    for (const RetryCase &c : cases) {
        SCOPED_TRACE(c.name);
        TPtyPeer casePeer;
        OpenOn(casePeer, c.replies, c.retryCount);
        EXPECT_EQ(link.SendCommand(CmdStart, 0, 0, 0), c.result);
        EXPECT_EQ(static_cast<int>(casePeer.Requests().size()), c.transmissions);
        // Closed while casePeer still exists, so the link never holds a slave whose master is
        // gone.
        link.SetPortOpen(false);
    }
}

TEST_F(LinkTest, ReadsDataRepliesAndRetriesCorruptOnes)
{
    // The frame expected for reading two bytes at 0x92/0x0020; DataReply copies its first five
    // bytes as the reply header.
    const QByteArray request = Bytes("55 92 00 20 02 f7");
    const struct {
        const char *name;
        std::uint8_t retryCount;
        std::vector<TPeerReply> replies;
        bool result;
        const char *data; // DataBuffer[0..1] afterwards
        int transmissions;
    } cases[] = {
        {"good", 0, {{DataReply(request, Bytes("12 34"))}}, true, "12 34", 1},
        {"corrupt then good",
         1,
         {{DataReply(request, Bytes("ff ff"), true, true)}, {DataReply(request, Bytes("12 34"))}},
         true,
         "12 34",
         2},
        {"corrupt only", 0, {{DataReply(request, Bytes("ff ff"), true, true)}}, false, "ee ee", 1},
        {"one byte short", 0, {{DataReply(request, Bytes("12 34")).chopped(1)}}, false, "ee ee", 1},
        {"byte by byte", 0, {{DataReply(request, Bytes("56 78")), true}}, true, "56 78", 1},
        {"another address's reply, checksum and all",
         0,
         {{DataReply(Bytes("55 92 00 21 02"), Bytes("12 34"))}},
         false,
         "ee ee",
         1},
        // Before the quiet line, the retransmission took the first reply's last byte for its own.
        {"stray byte first, then a good reply",
         1,
         {{Bytes("ff") + DataReply(request, Bytes("99 99")), true}, {DataReply(request, Bytes("12 34"))}},
         true,
         "12 34",
         2},
        {"byte by byte, last missing",
         0,
         {{DataReply(request, Bytes("56 78")).chopped(1), true}},
         false,
         "ee ee",
         1},
    };
    link.RetryInterval = 500; // room for a reply sent byte by byte
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPtyPeer casePeer;
        OpenOn(casePeer, c.replies, c.retryCount);
        // 0xEE marks bytes that no accepted reply wrote, so the failing cases expect ee ee: a
        // rejected reply leaves DataBuffer untouched.
        link.DataBuffer[0] = link.DataBuffer[1] = 0xEE;
        // A reply must repeat the request's header; the one for 0x0021 fails even though its
        // checksum is right.
        EXPECT_EQ(link.ReadBlock(CmdRead, 0x92, 0x0020, 2), c.result);
        EXPECT_EQ(Frame(link.DataBuffer, 2), Bytes(c.data));
        EXPECT_EQ(static_cast<int>(casePeer.Requests().size()), c.transmissions);
        link.SetPortOpen(false);
    }
}

TEST_F(LinkTest, AReplyThatArrivedBeforeAFrameIsNotItsReply)
{
    // The start's acknowledgement comes after its wait has ended; it is in the port before the
    // disconnect goes out, and must not count for it.
    peer.Respond([](const QByteArray &, int index) {
        // The first reply comes 150 ms late, after the 100 ms wait set below has expired.
        if (index == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return index == 0 ? Ack : Nak;
    });
    link.RetryCount = 0;
    link.RetryInterval = 100;
    EXPECT_FALSE(link.SendCommand(CmdStart, 0, 0, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // no events: the ACK waits unhandled
    link.RetryInterval = 1000;
    EXPECT_FALSE(link.SendCommand(CmdDisconnect, 0, 0, 0)); // the scale's answer to it: a rejection
    EXPECT_EQ(Sent(), 2);
}

TEST_F(LinkTest, ALostLineEndsAWaitWithoutTimeLimit)
{
    // RetryInterval 0 disables the time-out, so only the lost line can end the wait before the 10
    // s cancel; the 5 s limit tells the two apart.
    link.RetryInterval = 0;
    link.RetryCount = 2;
    CancelAfter(10000);
    QTimer::singleShot(50, &link, [this] { peer.CloseMaster(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.SendCommand(CmdStart, 0, 0, 0));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(LinkQuietIntervalTest, AFewByteTimesAndNeverLessThanTheReplyNeeds)
{
    TSLXBusComm link;
    // The expected intervals never fall below 20 ms and grow with reply length at low speed. At
    // 2400 bps, 18 bytes give 80 ms while one byte gives 20; a zero baud rate still gives 20.
    const struct {
        std::uint32_t baud;
        int replyLength;
        int quietMs;
    } cases[] = {{9600, 1, 20}, {2400, 1, 20}, {2400, 18, 80}, {9600, 64, 68}, {0, 1, 20}};
    for (const auto &c : cases) {
        link.SetBaudRate(c.baud);
        EXPECT_EQ(link.QuietInterval(c.replyLength), c.quietMs) << c.baud << " bps, " << c.replyLength;
    }
}

TEST_F(LinkTest, IdentificationReplyCarriesNoChecksum)
{
    // Seven bytes complete it, and its last byte is the data, not a checksum.
    peer.RespondWith({{DataReply(Bytes("55 01 00 00 01"), Bytes("aa"), false)}});
    link.RetryCount = 0;
    link.RetryInterval = 0;
    CancelAfter(10000);
    // With no time-out and no retries, success shows that seven bytes ended the read.
    EXPECT_TRUE(link.ReadBlock(CmdRead, 1, 0, 1));
    EXPECT_EQ(link.DataBuffer[0], 0xAA);
}

TEST_F(LinkTest, FrameModeRepliesAndShortFrames)
{
    // frame19 is STX, 17 digits and ETX, 19 bytes in all; frame20 is 20 bytes. The cases expect 19
    // bytes to set ShortFrame and 20 to leave it clear.
    const QByteArray frame19 = "\x02" + QByteArray(17, '1') + "\x03";
    const QByteArray frame20 = "\x02" + QByteArray(18, '2') + "\x03";
    const struct {
        const char *name;
        std::uint8_t retryCount;
        std::vector<TPeerReply> replies;
        bool shortFrame;
        int transmissions;
        QByteArray frame; // expected at the start of ReceiveBuffer
    } cases[] = {
        {"short", 1, {{frame19}}, true, 1, frame19},
        {"full, byte by byte", 1, {{frame20, true}}, false, 1, frame20},
        {"no ETX before the time-out",
         1,
         {{QByteArray("\x02"
                      "12345")}},
         false,
         1,
         "\x02"
         "12345"},
        {"not STX first",
         2,
         {{QByteArray("X"
                      "\x03")},
          {frame20}},
         false,
         2,
         frame20},
    };
    link.RetryInterval = 500; // room for a reply sent byte by byte
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPtyPeer casePeer;
        OpenOn(casePeer, c.replies, c.retryCount);
        // Reset before each case, so a value left by an earlier case cannot pass the check.
        link.ShortFrame = false;
        link.FrameMode = true;
        // Every case expects true: a reply that lacks ETX at the time-out is still accepted after
        // one transmission, while a reply not starting with STX is retransmitted.
        EXPECT_TRUE(link.SendCommand(CmdPoll, 0, 0, 0));
        link.FrameMode = false;
        EXPECT_EQ(link.ShortFrame, c.shortFrame);
        EXPECT_EQ(Frame(link.ReceiveBuffer, static_cast<int>(c.frame.size())), c.frame);
        EXPECT_EQ(static_cast<int>(casePeer.Requests().size()), c.transmissions);
        link.SetPortOpen(false);
    }
}

TEST_F(LinkTest, BytesBeyondSixtyFourAreDropped)
{
    // The 64th byte is the ETX; what follows must neither overrun nor disturb the frame.
    const QByteArray frame = "\x02" + QByteArray(62, 'w') + "\x03";
    // 64 + 40 = 104 bytes arrive; only the first 64 form the frame.
    peer.RespondWith({{frame + QByteArray(40, 'x')}});
    link.RetryCount = 1;
    link.RetryInterval = 0;
    link.FrameMode = true;
    CancelAfter(10000);
    EXPECT_TRUE(link.SendCommand(CmdPoll, 0, 0, 0));
    EXPECT_EQ(Frame(link.ReceiveBuffer, 64), frame);
    EXPECT_FALSE(link.ShortFrame);
}

TEST_F(LinkTest, CancelEndsTheReplyPhaseAtOnce)
{
    link.RetryInterval = 0; // without the cancel the wait would never end
    CancelAfter(50);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.SendCommand(CmdStart, 0, 0, 0));
    EXPECT_LT(clock.elapsed(), 5000);
    // Reading six bytes and then one more shows that exactly one frame went out.
    EXPECT_EQ(peer.Read(6), Bytes("11 00 00 00 00 ef"));
    EXPECT_TRUE(peer.Read(1, 100).isEmpty()); // nothing sent again
    // Busy false shows the cancel also ended the exchange, so a new one may start.
    EXPECT_FALSE(link.Busy());
}

TEST_F(LinkTest, CancelEndsTheTransmissionPhaseAtOnce)
{
    // The peer reads nothing, so the transmit thread stalls on a full pseudo-terminal and the
    // frame is never reported as transmitted.
    const std::vector<std::uint8_t> filler(65535, 'f');
    // The four blocks together far exceed what the unread pseudo-terminal buffers.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(link.Port().SendData(filler.data(), static_cast<std::uint16_t>(filler.size())));
    // Pumping lets the port take the blocks and stall before the link's frame queues behind them.
    PumpFor(100);
    link.RetryInterval = 0;
    CancelAfter(50);
    EXPECT_FALSE(link.ReadBlock(CmdRead, 0x92, 0x0020, 1));
    EXPECT_TRUE(link.Port().CanSend()); // still stalled, not failed
}

TEST_F(LinkTest, NoSecondExchangeStartsDuringAWait)
{
    link.RetryInterval = 0;
    bool nested = true;
    QTimer::singleShot(50, &link, [&] {
        // Runs inside SendCommand's wait; both nested calls must refuse at once without sending,
        // so nested stays false.
        nested = link.SendCommand(CmdDisconnect, 0, 0, 0) || link.ReadBlock(CmdRead, 0, 0, 1);
        link.Cancel();
    });
    EXPECT_FALSE(link.SendCommand(CmdStart, 0, 0, 0));
    EXPECT_FALSE(nested);
    // Asking for seven bytes would catch an extra byte from a nested command; only the six bytes
    // of the start frame may arrive.
    EXPECT_EQ(peer.Read(7, 200), Bytes("11 00 00 00 00 ef"));
}

TEST_F(LinkTest, RequestsTooLargeForTheBuffersFailWithoutTransmitting)
{
    // One over each limit; the 100 ms read below checks that neither frame reached the line.
    EXPECT_FALSE(link.SendCommand(CmdWrite, 0, 0, TSLXBusComm::MaxWriteData + 1));
    EXPECT_FALSE(link.ReadBlock(CmdRead, 0, 0, TSLXBusComm::MaxReadData + 1));
    EXPECT_TRUE(peer.Read(1, 100).isEmpty());
}

TEST_F(LinkTest, RefusedFramesCountAsFailedAttempts)
{
    // Before the port was ever open, and after its transmit thread ended on a lost peer, the
    // port refuses frames; no transmission notice will come, so the attempt fails at once.
    link.RetryInterval = 0;
    link.RetryCount = 2;
    link.DebugLogEnabled = true;
    CancelAfter(10000);
    QElapsedTimer clock;
    clock.start();
    // The master closes before either command, so the port's transmit thread ends on the first
    // write and later frames are refused.
    peer.CloseMaster();
    EXPECT_FALSE(link.SendCommand(CmdStart, 0, 0, 0));
    EXPECT_FALSE(link.SendCommand(CmdConnect, 0, 0, 0));
    EXPECT_LT(clock.elapsed(), 5000);
    // With RetryCount 2, each command's attempts reach "Retry:2" once, so two commands log it
    // twice.
    EXPECT_EQ(link.DebugLog().count(QStringLiteral("Retry:2")), 2);

    // A link that was never opened, whose port refuses every frame from the start.
    TSLXBusComm closed;
    closed.RetryInterval = 0;
    closed.RetryCount = 2;
    QTimer::singleShot(10000, &closed, [&] { closed.Cancel(); });
    clock.restart();
    EXPECT_FALSE(closed.ReadBlock(CmdRead, 0, 0, 1));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(LinkTest, DebugLogOfAConnectWithOneRetry)
{
    // The old file is longer than anything written next, so the empty result shows the log file is
    // truncated, not overwritten in place.
    QFile old(link.LogDir + QStringLiteral("DEBUG.LOG"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier log that is longer than the new one");
    old.close();
    link.SetPortOpen(false);
    EXPECT_EQ(LogFile(), QByteArray()); // written also when nothing was sent

    // Connect is rejected once and accepted on the retry; the third reply accepts Start.
    peer.RespondWith({Nak, Ack, Ack});
    link.DebugLogEnabled = true;
    link.SetPortOpen(true);
    EXPECT_TRUE(link.SendCommand(CmdConnect, 0, 0, 0));
    EXPECT_TRUE(link.SendCommand(CmdStart, 0, 0, 0));
    link.SetPortOpen(false);
    // Closing the port ends the link's active state and writes the log file.
    EXPECT_FALSE(link.isActive());
    EXPECT_EQ(LogFile(), QByteArray(">>>>>>Send data<<<<<<<<\r\n"
                                    "44 \r\n"
                                    "\r\n"
                                    "\r\n"
                                    "Retry:1\r\n"
                                    ">>>>>>Send data<<<<<<<<\r\n"
                                    "44 \r\n"
                                    "\r\n"
                                    ">>>>>>Send data<<<<<<<<\r\n"
                                    "11 00 00 00 00 ef \r\n"
                                    "\r\n"));
}

TEST_F(LinkTest, DebugLogBreaksFramesIntoLinesOfSixteen)
{
    peer.RespondWith({Ack});
    link.DebugLogEnabled = true;
    link.RetryCount = 0;
    for (int i = 0; i < 12; ++i)
        link.DataBuffer[i] = static_cast<std::uint8_t>(0xA0 + i);
    // 5 header bytes, 12 data bytes and a checksum make 18 bytes: 16 on the first line and "ab c1"
    // on the second.
    link.SendCommand(CmdWrite, 0xF9, 0x0100, 12);
    const QStringList expected = {
        QStringLiteral(">>>>>>Send data<<<<<<<<"),
        QStringLiteral("77 f9 01 00 0c a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa "),
        QStringLiteral("ab c1 "),
        QString(),
    };
    EXPECT_EQ(link.DebugLog(), expected);
}

TEST_F(LinkTest, OpenFailureLeavesTheLinkAsItWas)
{
    link.DebugLogEnabled = true;
    link.RetryCount = 0;
    // Gives link an active port and a non-empty debug log before the failing opens.
    link.SendCommand(CmdConnect, 0, 0, 0);
    TSLXBusComm other;
    other.SetCommName(peer.DevicePath());
    // other targets the slave that link already holds, so its open throws.
    EXPECT_THROW(other.SetPortOpen(true), ECommsError);
    EXPECT_FALSE(other.isActive());
    EXPECT_TRUE(link.isActive());

    // Reopening an active link closes it first; when the new open fails it is closed, not
    // active, and its log is kept.
    TPtyPeer held;
    TComm holder;
    holder.SetCommName(held.DevicePath());
    // holder keeps this new peer's slave, so link's reopen on it fails.
    holder.OpenComm();
    link.SetCommName(held.DevicePath());
    EXPECT_THROW(link.SetPortOpen(true), ECommsError);
    EXPECT_FALSE(link.isActive());
    EXPECT_FALSE(link.Port().IsOpen());
    EXPECT_FALSE(link.DebugLog().isEmpty());
}

} // namespace
