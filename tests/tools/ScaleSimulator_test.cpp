// The simulator as a client sees it: raw bytes over the pseudo-terminal.

#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace Map = ScaleMemoryMap;

// How long Read waits for a reply by default, and how long WaitFor polls.
constexpr auto ReplyTimeout = 3s;
constexpr auto QuietTime = 150ms; // how long "nothing more came" is watched for

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// True when the bytes add up to a multiple of 256, the check a checksummed frame passes.
bool SumsToZero(const QByteArray &bytes)
{
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<std::uint8_t>(c);
    return (sum & 0xFF) == 0;
}

/// The bytes with the checksum that makes them sum to 0 appended.
QByteArray Framed(const char *hex)
{
    QByteArray bytes = Hex(hex);
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<std::uint8_t>(c);
    // The & 0xFF keeps a sum whose low byte is already zero from appending 256. For 55 92 00 20 01
    // the sum is 264, its low byte is 8, so F8 is appended.
    bytes.append(static_cast<char>((256 - (sum & 0xFF)) & 0xFF));
    return bytes;
}

// Polls done every 2 ms until it holds or ReplyTimeout passes. done is tested before the deadline,
// so a condition that is already true returns at once.
bool WaitFor(const std::function<bool()> &done)
{
    const auto end = Clock::now() + ReplyTimeout;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

/// The program's side of the line, kept as plain as a terminal program would be.
class RawClient {
public:
    explicit RawClient(const QString &path)
    {
        // O_NONBLOCK keeps open and read from waiting on the pseudo-terminal, and O_NOCTTY keeps
        // it from becoming the controlling terminal. On failure fd stays negative and IsOpen is
        // false.
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        termios tio{};
        tcgetattr(fd, &tio);
        // Raw mode turns off echo, line editing, input translation and software flow control, so
        // every control byte in a frame reaches the simulator unchanged.
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
        // Discards anything left queued in either direction before the first exchange.
        tcflush(fd, TCIOFLUSH);
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool IsOpen() const { return fd >= 0; }
    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    void Send(const QByteArray &bytes) const
    {
        // A short or failed write fails the test and returns from Send.
        ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    }
    /// Reads until count bytes have come or the time is up.
    QByteArray Read(int count, std::chrono::milliseconds limit =
                                   std::chrono::duration_cast<std::chrono::milliseconds>(ReplyTimeout)) const
    {
        QByteArray got;
        const auto end = Clock::now() + limit;
        // Each pass waits on poll for the time left and reads up to 256 bytes, so the result can
        // exceed count when more arrived together. A timeout returns what came so far, possibly
        // nothing.
        while (got.size() < count) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            char buffer[256];
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A read that brings nothing just loops back to poll.
            if (n > 0)
                got.append(buffer, static_cast<int>(n));
        }
        return got;
    }
    /// Whatever arrives within the quiet time.
    QByteArray ReadRest() const
    {
        // Used to check that nothing follows a reply: an empty result means 150 ms passed in
        // silence.
        return Read(1024, std::chrono::duration_cast<std::chrono::milliseconds>(QuietTime));
    }
    QByteArray Exchange(const QByteArray &request, int replyLength) const
    {
        Send(request);
        return Read(replyLength);
    }

private:
    int fd = -1;
};

// Options with pacing off, so replies do not take their wire time.
SimOptions Unpaced()
{
    SimOptions options;
    options.PaceBaud = 0;
    return options;
}

/// A running simulator and a client attached to it.
class SimulatorTest : public ::testing::Test {
protected:
    // Replaces the simulator and opens a client on the device path that Start returns. The test
    // stops if that path cannot be opened.
    void StartWith(const SimOptions &options)
    {
        sim = std::make_unique<ScaleSimulator>(options);
        client = std::make_unique<RawClient>(sim->Start());
        ASSERT_TRUE(client->IsOpen());
    }
    void SetUp() override { StartWith(Unpaced()); }

    std::unique_ptr<ScaleSimulator> sim;
    std::unique_ptr<RawClient> client;
};

TEST_F(SimulatorTest, AnswersConnectIdentificationWriteAndReadBack)
{
    // The unpaced simulator is dropped first, then one with default options, which pace replies,
    // is started.
    sim.reset();
    StartWith(SimOptions{}); // real pacing, as the scale would

    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
    // The identification reply is 7 bytes. Bytes 1 to 5 repeat the first five request bytes, and
    // byte 6 is 0.
    const QByteArray id = client->Exchange(Hex("5501000001A9"), 7);
    ASSERT_EQ(id.size(), 7);
    EXPECT_EQ(id.mid(1, 5), Hex("5501000001"));
    EXPECT_EQ(id[6], '\0');
    // The write carries one data byte, AB. It is acknowledged and then read back by the next
    // request.
    EXPECT_EQ(client->Exchange(Hex("7792002001AB2B"), 1), Hex("02"));
    const QByteArray data = client->Exchange(Hex("5592002001F8"), 8);
    ASSERT_EQ(data.size(), 8);
    EXPECT_EQ(data.mid(1, 5), Hex("5592002001"));
    // The read reply echoes the request at bytes 1 to 5 and carries the stored AB at byte 6, and
    // bytes 1 to 7 sum to zero.
    EXPECT_EQ(static_cast<std::uint8_t>(data[6]), 0xAB);
    EXPECT_TRUE(SumsToZero(data.mid(1)));
    EXPECT_TRUE(client->ReadRest().isEmpty());

    EXPECT_EQ(sim->Peek(Map::HeadMessageRam, Map::HeadMessageEeprom), Map::HeadMessagePrint);
    const std::vector<SimFrame> frames = sim->Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[2].Bytes, Hex("7792002001AB2B"));
    EXPECT_TRUE(frames[3].Answered);
    // The counts are the frame lengths: 1, 6, 7 and 6 bytes in, and replies of 1, 7, 1 and 8 bytes
    // out. The sent count is polled until it matches.
    EXPECT_EQ(sim->BytesReceived(), 1u + 6 + 7 + 6);
    EXPECT_TRUE(WaitFor([&] { return sim->BytesSent() == 1u + 7 + 1 + 8; }));
}

TEST_F(SimulatorTest, OldIdentificationReplyHasNoChecksum)
{
    sim->SetIdentification(Map::OldVariantId);
    const QByteArray id = client->Exchange(Hex("5501000001A9"), 7);
    ASSERT_EQ(id.size(), 7);
    // With the old variant identification, byte 6 is that identification value and no checksum
    // byte follows.
    EXPECT_EQ(static_cast<std::uint8_t>(id[6]), Map::OldVariantId);
    EXPECT_TRUE(client->ReadRest().isEmpty());
}

TEST_F(SimulatorTest, MultiByteWriteIsReadBackAndUnwrittenBytesReadZero)
{
    // PLU 1: unit code then a big-endian price, written at RAM F9, EEPROM 224.
    const QByteArray plu = Hex("070004D2");
    // Framed appends the checksum, and the four data bytes 07 00 04 D2 land at EEPROM 224 onward.
    EXPECT_EQ(client->Exchange(Framed("77F900E004070004D2"), 1), Hex("02"));
    EXPECT_EQ(sim->PeekBlock(Map::PLURam, Map::PLU(1).Eeprom, 4), plu);

    const QByteArray reply = client->Exchange(Framed("55F900E004"), 11);
    ASSERT_EQ(reply.size(), 11);
    EXPECT_EQ(reply.mid(6, 4), plu);
    EXPECT_TRUE(SumsToZero(reply.mid(1)));

    // Reading the next four locations, E4 to E7, returns zeros because nothing was written there.
    const QByteArray next = client->Exchange(Framed("55F900E404"), 11);
    EXPECT_EQ(next.mid(6, 4), Hex("00000000"));
}

TEST_F(SimulatorTest, PriceDecimalByteStartsAtTwoDecimalsInBothMaps)
{
    // The byte starts at 03 at both EEPROM locations used for it.
    EXPECT_EQ(sim->Peek(Map::PriceDecimalRam, Map::PriceDecimalEeprom), 0x03);
    EXPECT_EQ(sim->Peek(Map::PriceDecimalRam, Map::PriceDecimalEepromOld), 0x03);
    const QByteArray reply = client->Exchange(Framed("5583000301"), 8);
    ASSERT_EQ(reply.size(), 8);
    EXPECT_EQ(reply[6], '\x03');
}

TEST_F(SimulatorTest, BadChecksumIsRejectedAndNotActedOn)
{
    struct Case {
        const char *name;
        const char *frame;
    };
    // Each frame's last byte differs from the checksum that would make it sum to zero. Every one
    // is answered with AA alone.
    const Case cases[] = {
        {"start", "110000000000"},
        {"disconnect", "330000000000"},
        {"read", "5592002001F7"},
        {"write", "7792002001AB2C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(client->Exchange(Hex(c.frame), 1), Hex("AA"));
        EXPECT_TRUE(client->ReadRest().isEmpty());
    }
    // The bad write left the head message byte at 0.
    EXPECT_EQ(sim->Peek(Map::HeadMessageRam, Map::HeadMessageEeprom), 0);
    // Still in step after the bad frames.
    EXPECT_EQ(client->Exchange(Hex("1100000000EF"), 1), Hex("02"));
}

TEST_F(SimulatorTest, SkipsBytesThatStartNoFrame)
{
    // The bytes before 44 are skipped, so only one frame is recorded and one reply sent.
    EXPECT_EQ(client->Exchange(Hex("00FF12AB44"), 1), Hex("02"));
    EXPECT_TRUE(client->ReadRest().isEmpty());
    ASSERT_EQ(sim->Frames().size(), 1u);
    EXPECT_EQ(sim->Frames()[0].Bytes, Hex("44"));
}

TEST_F(SimulatorTest, PartialFrameLeftBehindDoesNotSpoilTheNextFrame)
{
    client->Send(Hex("5592"));
    std::this_thread::sleep_for(600ms); // the client that sent it went away
    // After the pause the half frame 55 92 does not join the next bytes, so 44 gets its reply and
    // a full read gets all 8 bytes.
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
    EXPECT_EQ(client->Exchange(Hex("5592002001F8"), 8).size(), 8);
}

TEST_F(SimulatorTest, ClientMayCloseAndReopen)
{
    // The device path stays the same across closes, and each new client gets a reply.
    const QString path = sim->DevicePath();
    for (int round = 0; round < 3; ++round) {
        client = std::make_unique<RawClient>(path);
        ASSERT_TRUE(client->IsOpen());
        EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
        client->Close();
    }
}

TEST_F(SimulatorTest, PollAnswersReadingOrState)
{
    // The default live frame is the reading 1250, 1240, 1550: a start byte, 20 text characters and
    // an end byte. A positive value gets a space where the minus sign goes.
    const QByteArray reading = client->Exchange(Hex("05"), Map::LiveFrameLength);
    EXPECT_EQ(reading, "\x02" + ScaleSimulator::ReadingText(1250, 1240, 1550) + "\x03");
    EXPECT_EQ(reading.mid(1, 20), " 01250 001240 001550");

    sim->SetLiveFrame(ScaleSimulator::StateText('N'));
    EXPECT_EQ(client->Exchange(Hex("05"), Map::LiveFrameLength), "\x02NNNNNNNNNNNNNNNNNNNN\x03");

    sim->SetLiveFrame(ScaleSimulator::ReadingText(-1250, 1240, 1550));
    EXPECT_EQ(client->Exchange(Hex("05"), Map::LiveFrameLength).mid(1, 20), "-01250 001240 001550");

    // A full frame handed to SetLiveFrame is sent exactly as given, with nothing after it.
    const QByteArray whole = "\x02" + QByteArray(20, 'S') + "\x03";
    sim->SetLiveFrame(whole);
    EXPECT_EQ(client->Exchange(Hex("05"), Map::LiveFrameLength), whole);
    EXPECT_TRUE(client->ReadRest().isEmpty());
}

TEST_F(SimulatorTest, FaultsEveryKthFrameOrReply)
{
    SimFaults reject;
    reject.RejectEvery = 2;
    sim->SetFaults(reject);
    // RejectEvery 2 answers every second frame with AA instead of 02.
    for (const char *expected : {"02", "AA", "02", "AA"})
        EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex(expected));
    // A rejected write is not stored.
    sim->SetFaults(reject);
    // This exchange uses up the answered turn, so the write falls on a rejected one.
    client->Exchange(Hex("44"), 1);
    EXPECT_EQ(client->Exchange(Hex("7792002001AB2B"), 1), Hex("AA"));
    EXPECT_EQ(sim->Peek(Map::HeadMessageRam, Map::HeadMessageEeprom), 0);

    SimFaults drop;
    drop.DropEvery = 2;
    sim->SetFaults(drop);
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
    // DropEvery 2 leaves the second frame, the write, without a reply. Its byte is still stored,
    // and the frame is recorded as unanswered.
    client->Send(Hex("7792002001AB2B"));
    EXPECT_TRUE(client->ReadRest().isEmpty());
    EXPECT_EQ(sim->Peek(Map::HeadMessageRam, Map::HeadMessageEeprom), Map::HeadMessagePrint); // acted on
    EXPECT_FALSE(sim->Frames().back().Answered);
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));

    SimFaults noise;
    noise.NoiseEvery = 1;
    sim->SetFaults(noise);
    // NoiseEvery 1 puts an FF before each reply.
    EXPECT_EQ(client->Exchange(Hex("44"), 2), Hex("FF02"));
}

TEST_F(SimulatorTest, LateStrayAndMisaddressedReplies)
{
    SimFaults faults;
    faults.StrayBefore = 2;
    faults.StrayByte = 0x55;
    faults.MisaddressEvery = 1;
    faults.IgnoreWritesAt = Map::HeadMessageEeprom;
    sim->SetFaults(faults);
    // StrayBefore 2 puts the stray byte 55 in front of the second reply only, so the first and
    // third replies come alone.
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
    EXPECT_EQ(client->Exchange(Hex("44"), 2), Hex("5502")); // the second reply only
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
    // A write that is acknowledged but not kept.
    EXPECT_EQ(client->Exchange(Hex("7792002001AB2B"), 1), Hex("02"));
    EXPECT_EQ(sim->Peek(Map::HeadMessageRam, Map::HeadMessageEeprom), 0);
    // A well-formed reply for the location after the one asked for.
    sim->Poke(Map::HeadMessageRam, Map::HeadMessageEeprom + 1, 0x41);
    // MisaddressEvery 1 answers the read of 0020 with a checksummed reply for 0021, which carries
    // the 41 poked there.
    const QByteArray reply = client->Exchange(Hex("5592002001F8"), 8);
    EXPECT_EQ(reply.mid(1, 5), Hex("5592002101"));
    EXPECT_EQ(reply.at(6), 0x41);
    EXPECT_TRUE(SumsToZero(reply.mid(1)));

    // The faults are cleared before lateness is set, so only the 400 ms delay applies.
    faults = {};
    faults.LateEvery = 1;
    faults.LateMs = 400;
    sim->SetFaults(faults);
    const auto start = Clock::now();
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
    EXPECT_GE(Clock::now() - start, 400ms);
}

TEST_F(SimulatorTest, CorruptSpoilsOnlyChecksummedDataReplies)
{
    SimFaults corrupt;
    corrupt.CorruptEvery = 1;
    sim->SetFaults(corrupt);
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
    // The connect and identification replies keep their lengths. Only the data reply's checksum no
    // longer sums to zero.
    EXPECT_EQ(client->Exchange(Hex("5501000001A9"), 7).size(), 7);
    const QByteArray reply = client->Exchange(Hex("5592002001F8"), 8);
    ASSERT_EQ(reply.size(), 8);
    EXPECT_FALSE(SumsToZero(reply.mid(1)));
}

TEST_F(SimulatorTest, ShortLiveFrameIsUnderTwentyBytes)
{
    SimFaults faults;
    faults.ShortLiveFrame = true;
    sim->SetFaults(faults);
    client->Send(Hex("05"));
    // The short frame never reaches the full length, so the read ends after three quiet times, 450
    // ms.
    const QByteArray frame = client->Read(
        Map::LiveFrameLength, std::chrono::duration_cast<std::chrono::milliseconds>(QuietTime * 3));
    ASSERT_GE(frame.size(), 2);
    EXPECT_LT(frame.size(), 20);
    EXPECT_EQ(frame.front(), '\x02');
    EXPECT_EQ(frame.back(), '\x03');
}

TEST_F(SimulatorTest, ByteByByteRepliesArriveWhole)
{
    SimFaults faults;
    faults.ByteByByte = true;
    sim->SetFaults(faults);
    const auto start = Clock::now();
    const QByteArray reply = client->Exchange(Hex("05"), Map::LiveFrameLength);
    EXPECT_EQ(reply.size(), Map::LiveFrameLength);
    // One byte per write with a gap between them: the reply cannot come in one go.
    EXPECT_GE(Clock::now() - start, 30ms);
}

TEST_F(SimulatorTest, GoesSilentAfterTheGivenNumberOfFrames)
{
    // After two answered frames the third, a write, gets no reply and is not stored. WaitFor gives
    // the simulator time to record it.
    sim->StopAnsweringAfter(2);
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
    EXPECT_EQ(client->Exchange(Hex("1100000000EF"), 1), Hex("02"));
    client->Send(Hex("7792002001AB2B"));
    EXPECT_TRUE(client->ReadRest().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return sim->Frames().size() == 3; }));
    EXPECT_FALSE(sim->Frames()[2].Answered);
    EXPECT_EQ(sim->Peek(Map::HeadMessageRam, Map::HeadMessageEeprom), 0);

    // A count of -1 resumes answering.
    sim->StopAnsweringAfter(-1);
    EXPECT_EQ(client->Exchange(Hex("44"), 1), Hex("02"));
}

TEST_F(SimulatorTest, PacingMakesAnExchangeTakeItsWireTime)
{
    sim->SetPaceBaud(2400);
    const auto start = Clock::now();
    const QByteArray reply = client->Exchange(Hex("5592002001F8"), 8);
    EXPECT_EQ(reply.size(), 8);
    // 6 bytes in and 8 out at 10 bits a byte and 2400 bps: about 58 ms.
    EXPECT_GE(Clock::now() - start, 50ms);
}

TEST(ScaleSimulatorMemory, TextRoundTripsAndRejectsMalformedLines)
{
    ScaleSimulator sim(Unpaced());
    // PLU 70 starts at EEPROM 01F4, so its four bytes appear in the text as the lines F9 01F4 to
    // F9 01F7, in the RR EEEE BB form.
    sim.PokeBlock(Map::PLURam, Map::PLU(70).Eeprom, Hex("00123456"));
    const QByteArray text = sim.SaveMemoryText();
    EXPECT_TRUE(text.contains("F9 01F4 00\n"));
    EXPECT_TRUE(text.contains("F9 01F7 56\n"));

    ScaleSimulator other(Unpaced());
    ASSERT_TRUE(other.LoadMemoryText(text));
    EXPECT_EQ(other.PeekBlock(Map::PLURam, Map::PLU(70).Eeprom, 4), Hex("00123456"));

    // The rejected lines have a missing byte, a byte over FF, a non-hex digit, an extra field and
    // a 0x prefix.
    for (const char *bad : {"F9 01F4", "F9 01F4 100", "G9 0000 00", "F9 01F4 00 00", "0x1 0000 00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(other.LoadMemoryText(bad));
    }
    // The rejected texts left the byte loaded earlier in place.
    EXPECT_EQ(other.Peek(Map::PLURam, Map::PLU(70).Eeprom + 3), 0x56);
}

TEST(ScaleSimulatorMemory, FileIsLoadedAtStartAndSavedAtStop)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scale.mem");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# a scale at three decimals\n83 00B9 0F  # price decimal byte\n\n92 20 ab\n");
    file.close();

    SimOptions options = Unpaced();
    options.MemoryFile = path;
    {
        ScaleSimulator sim(options);
        RawClient client(sim.Start());
        EXPECT_EQ(sim.Peek(Map::PriceDecimalRam, Map::PriceDecimalEeprom), 0x0F);
        EXPECT_EQ(sim.Peek(Map::PriceDecimalRam, Map::PriceDecimalEepromOld), 0x03); // not named: start value
        EXPECT_EQ(sim.Peek(Map::HeadMessageRam, Map::HeadMessageEeprom), 0xAB);
        // Writes 00 00 30 39 at EEPROM 01F8, so the saved file holds 30 at 01FA and 39 at 01FB.
        EXPECT_EQ(client.Exchange(Framed("77F901F80400003039"), 1), Hex("02")); // machine number
        // Stop saves the memory to the file and leaves MemoryFileError empty on success.
        sim.Stop();
        EXPECT_TRUE(sim.MemoryFileError().isEmpty());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    EXPECT_TRUE(saved.contains("83 00B9 0F\n"));
    EXPECT_TRUE(saved.contains("F9 01FA 30\n"));
    EXPECT_TRUE(saved.contains("F9 01FB 39\n"));
}

TEST(ScaleSimulatorMemory, MalformedFileStopsTheStartAndIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scale.mem");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("92 0020 AB\nthis is not memory\n");
    file.close();

    SimOptions options = Unpaced();
    options.MemoryFile = path;
    {
        ScaleSimulator sim(options);
        // Start throws on the bad second line, and the file is left as it was written.
        EXPECT_THROW(sim.Start(), std::runtime_error);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "92 0020 AB\nthis is not memory\n");
}

TEST(ScaleSimulatorMemory, UnsavableFileIsRefusedAtStartAndAFailedSaveReported)
{
    QTemporaryDir dir;
    SimOptions options = Unpaced();
    options.MemoryFile = dir.filePath("no-such-folder/scale.mem");
    // A file in a missing folder is refused by Start. A folder removed after Start makes Stop
    // report an error instead.
    EXPECT_THROW(ScaleSimulator(options).Start(), std::runtime_error);

    ASSERT_TRUE(QDir(dir.path()).mkdir("gone"));
    options.MemoryFile = dir.filePath("gone/scale.mem");
    ScaleSimulator sim(options);
    sim.Start();
    ASSERT_TRUE(QDir(dir.filePath("gone")).removeRecursively());
    sim.Stop();
    EXPECT_FALSE(sim.MemoryFileError().isEmpty());
}

// The program.

QString ProgramPath()
{
    return QStringLiteral(KV8_BINARY_DIR "/kv8sim");
}

TEST(Kv8simProgram, PrintsTheDevicePathFirstAndAnswersUntilTerminated)
{
    QTemporaryDir dir;
    const QString memory = dir.filePath("scale.mem");
    QProcess process;
    // --baud 0 turns pacing off, and --id AA sets the identification byte returned at offset 6.
    process.start(ProgramPath(), {"--baud", "0", "--id", "AA", "--memory", memory});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForReadyRead(5000));
    // The first line of standard output is the device path.
    const QString path = QString::fromLocal8Bit(process.readLine()).trimmed();
    EXPECT_TRUE(path.startsWith("/dev/")) << path.toStdString();
    {
        RawClient client(path);
        ASSERT_TRUE(client.IsOpen());
        EXPECT_EQ(client.Exchange(Hex("5501000001A9"), 7).mid(6), Hex("AA"));
        EXPECT_EQ(client.Exchange(Hex("7792002001AB2B"), 1), Hex("02"));
    }
    // On terminate the program saves memory and exits normally with 0, so the written AB appears
    // in the file.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    QFile saved(memory);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("92 0020 AB\n"));
}

TEST(Kv8simProgram, HelpDocumentsOptionsAndMemoryFile)
{
    QProcess process;
    process.start(ProgramPath(), {"--help"});
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray help = process.readAllStandardOutput();
    for (const char *word : {"--id", "--memory", "--live", "--reject", "--drop", "--corrupt",
                             "--byte-by-byte", "--short-live", "--noise", "--baud", "--late", "--late-ms",
                             "--stray", "--stray-byte", "--misaddress", "RR EEEE BB"})
        EXPECT_TRUE(help.contains(word)) << word;
}

TEST(Kv8simProgram, BadOptionsExitWithTwoAndAMessage)
{
    // Each case is an unknown option, a missing, malformed or out-of-range value, or an extra
    // argument. Each must exit with 2, print nothing to standard output and start standard error
    // with kv8sim: .
    const QStringList cases[] = {
        {"--frobnicate"},        {"--baud", "1200"}, {"--id", "1FF"},    {"--reject", "-1"},      {"--drop"},
        {"--live", "too short"}, {"extra"},          {"--late-ms", "x"}, {"--stray-byte", "100"},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        process.start(ProgramPath(), arguments);
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(process.readAllStandardError().startsWith("kv8sim: "));
    }
}

} // namespace
