// The parameter transfer against the simulator: where the bytes go in both memory map variants,
// the machine number and head message, the working file, each step's error, Cancel, and the
// refusal of a memory map that does not name a place for every byte.

#include "SettingsSimTest.h"
#include "link/MessageTable.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "settings/ParameterFile.h"
#include "settings/ParameterPacking.h"
#include "settings/ParameterTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;
using S = TSelection;

// Each test runs DownloadParameters or UploadParameters over the fixture's link against the
// simulator. It then checks the simulator's memory through Peek and ParameterBytes, the raw frames
// through FramesHex and WritesHex, the recording progress sink, and the working file under
// ProgramDir. The values member carries settings into a download and receives them from an upload;
// EditMap alters the copied KV8Ram.ini before a transfer reads it. Frames are picked out by their
// leading hex: 77 for writes, 55 for reads and 33 for the closing frame, with 92 after 77 or 55
// marking the head message flag and text.
class ParameterTransferTest : public SettingsSimTest {
protected:
    // Only a download takes the codec.
    TTransferOutcome Download() { return DownloadParameters(link, *progress, codec, values, ProgramDir()); }
    TTransferOutcome Upload() { return UploadParameters(link, *progress, values, ProgramDir()); }

    /// Replaces the text of KV8Ram.ini.
    void EditMap(const QString &from, const QString &to)
    {
        QString text = QString::fromLatin1(ReadFile("KV8Ram.ini"));
        // A failed ASSERT here returns from this helper only, so the test goes on with the
        // unedited map.
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        WriteFile("KV8Ram.ini", text.replace(from, to).toLatin1());
    }

    ParameterSettings values;
};

TEST_F(ParameterTransferTest, DownloadPutsEveryByteWhereTheMapSays)
{
    values.SetFlag(0, 3, true);
    values.SetSelection(S::KeyboardType, 2);
    values.MachineNumber = QStringLiteral("12345678");
    values.HeadMessage = QStringLiteral("ABC");
    ASSERT_EQ(Download(), TTransferOutcome::Done);

    const QByteArray packed(reinterpret_cast<const char *>(Pack(values).Bytes.data()), 16);
    // With identification 0 the new variant's places receive the packed bytes.
    EXPECT_EQ(ParameterBytes(false), packed);
    EXPECT_EQ(ParameterBytes(true).toHex(' '),
              "40 00 02 80 03 00 00 00 00 00 00 21 40 40 05 00"); // untouched
    // 12345678 is 0x00BC614E, stored high byte first in four bytes.
    EXPECT_EQ(Peek(Map::MachineNumber), Bytes("00bc614e"));
    const QStringList frames = FramesHex();
    // Connect (44) and start (11), then a read (55) of the identification, then connect and start
    // again before the parameter writes.
    EXPECT_EQ(frames.mid(0, 5), (QStringList{"44", "1100000000ef", "5501000001a9", "44", "1100000000ef"}));
    // The first parameter write: RAM 0x60, EEPROM 0x0040, length 1.
    EXPECT_EQ(frames.at(5).left(10), "7760004001");
    EXPECT_EQ(frames.last(), "3300000000cd");
    // The head message: flag, three bytes, the ending 0; five writes in all.
    const QStringList head = WritesHex().filter(QRegularExpression("^7792"));
    ASSERT_EQ(head.size(), 5);
    // After 7792 each write carries a 16-bit address, a length and the byte: the flag is 0xab at
    // 0x20, the text starts at 0x21, 'C' (0x43) is at 0x23 and the ending 0 is at 0x24.
    EXPECT_EQ(head.at(0).mid(4, 8), "002001ab");
    EXPECT_EQ(head.at(3).mid(4, 8), "00230143");
    EXPECT_EQ(head.at(4).mid(4, 8), "00240100");
    EXPECT_EQ(Peek(Map::HeadMessageFlag), Bytes("ab"));

    EXPECT_EQ(progress->Statuses, (QStringList{"Connect...", "Download Parameter...", "Disconnect..."}));
    EXPECT_TRUE(progress->Errors.isEmpty());
    // One package per parameter byte.
    EXPECT_EQ(progress->TotalPackages, 16);
    EXPECT_EQ(progress->Packages.back(), 16);
    EXPECT_FALSE(progress->Visible);
    // The working file got the values first.
    ParameterSettings saved;
    ParameterFile::Read(ParameterFile::WorkingFilePath(ProgramDir()), saved);
    EXPECT_EQ(saved.MachineNumber, "12345678");
    EXPECT_TRUE(saved.Flag(0, 3));
}

TEST_F(ParameterTransferTest, MachineNumberTextsAsTheScaleGetsThem)
{
    struct Case {
        const char *text, *bytes;
    };
    values.PrintHeadMessage = false;
    // Empty and non-numeric text both become 0. -1 is sent as its 32-bit two's complement, and
    // 99999999 is 0x05F5E0FF.
    for (const Case c : {Case{"", "00000000"}, Case{"abc", "00000000"}, Case{"-1", "ffffffff"},
                         Case{"99999999", "05f5e0ff"}}) {
        values.MachineNumber = QString::fromLatin1(c.text);
        ASSERT_EQ(Download(), TTransferOutcome::Done) << c.text;
        EXPECT_EQ(Peek(Map::MachineNumber), Bytes(c.bytes)) << c.text;
    }
    // Printing off: a single write of 0 at the flag.
    EXPECT_EQ(WritesHex().filter(QRegularExpression("^7792")).size(), 4);
    EXPECT_EQ(Peek(Map::HeadMessageFlag), Bytes("00"));
}

TEST_F(ParameterTransferTest, HeadMessagesOfThirtyBytesAndMore)
{
    values.HeadMessage = QStringLiteral("123456789012345678901234567890");
    ASSERT_EQ(Download(), TTransferOutcome::Done);
    QStringList head = WritesHex().filter(QRegularExpression("^7792"));
    // The flag plus 30 text bytes and no ending 0: the text fills 0x21 to 0x3e, the last write is
    // '0' (0x30).
    ASSERT_EQ(head.size(), 31);
    EXPECT_EQ(head.last().mid(4, 8), "003e0130");

    // From a file a longer text can come: its first whole characters within 30 bytes go.
    sim->ClearFrames();
    values.HeadMessage = QStringLiteral("a") + QString(15, QChar(0x4E2D)); // 31 bytes of GBK
    ASSERT_EQ(Download(), TTransferOutcome::Done);
    head = WritesHex().filter(QRegularExpression("^7792"));
    // One byte plus 14 two-byte characters is 29 bytes; the fifteenth character would need 31. The
    // ending 0 therefore goes to 0x3e.
    ASSERT_EQ(head.size(), 1 + 29 + 1);
    EXPECT_EQ(head.at(29).mid(4, 8), "003d01d0"); // last half of the 14th character
    EXPECT_EQ(head.last().mid(4, 8), "003e0100");
}

TEST_F(ParameterTransferTest, PrintingWithoutAHeadMessageSendsNothing)
{
    values.HeadMessage.clear();
    // Printing is on by default. An empty text stops the download before any frame is sent and
    // before the progress is shown, but only after the working file is written.
    EXPECT_EQ(Download(), TTransferOutcome::NeedsHeadMessage);
    EXPECT_TRUE(FramesHex().isEmpty());
    EXPECT_EQ(progress->ShowCount, 0);
    EXPECT_TRUE(QFileInfo::exists(ParameterFile::WorkingFilePath(ProgramDir())));
}

TEST_F(ParameterTransferTest, OldVariantUsesTheOldSectionsBothWays)
{
    // This identification makes both directions use the OLD sections.
    sim->SetIdentification(Map::OldVariantId);
    values.SetFlag(7, 0, true);
    values.HeadMessage = QStringLiteral("X");
    ASSERT_EQ(Download(), TTransferOutcome::Done);
    // SetFlag(7, 0) is Config8, written to the old place only; the new place keeps its default 00.
    EXPECT_EQ(ParameterBytes(true).at(7), '\x01');
    EXPECT_EQ(ParameterBytes(false).at(7), '\x00');

    // Config9 0x81 sets flags (8, 0) and (8, 7). Flag (7, 0) comes back from the byte the download
    // wrote, since the values were reset before the upload.
    Poke(Map::ParameterByte(9, true), Bytes("81"));
    ParameterSettings fresh;
    values = fresh;
    ASSERT_EQ(Upload(), TTransferOutcome::Done);
    EXPECT_TRUE(values.Flag(8, 0));
    EXPECT_TRUE(values.Flag(8, 7));
    EXPECT_TRUE(values.Flag(7, 0));
}

TEST_F(ParameterTransferTest, UploadRefreshesTheValuesAndTheWorkingFile)
{
    // Keys from an earlier download that an upload must keep.
    const QString working = ParameterFile::WorkingFilePath(ProgramDir());
    ParameterSettings earlier;
    earlier.SetFlag(9, 1, true);
    ParameterFile::Write(working, earlier);
    // Written under "default" and read back under "Default" below, so the check also needs section
    // names matched without regard to case.
    TIniFile(working).WriteString("default", "Price Max", "99.99");

    Poke(Map::ParameterByte(1, false), Bytes("08"));  // Flag03, Hong Kong mode
    Poke(Map::ParameterByte(11, false), Bytes("c5")); // Flag107, 30kg, "100g"
    Poke(Map::ParameterByte(16, false), Bytes("01")); // Flag150: with Flag107 "D0"
    Poke(Map::MachineNumber, Bytes("ffffffff"));
    Poke(Map::HeadMessageFlag, Bytes("ab"));
    // Two leading spaces and an ending 0 after the text.
    Poke(Map::HeadMessageChar(1), QByteArray("  Hi") + '\0');
    ASSERT_EQ(Upload(), TTransferOutcome::Done);

    EXPECT_TRUE(values.Flag(0, 3));
    EXPECT_TRUE(values.Flag(9, 1)); // kept by the reload
    EXPECT_EQ(values.SelectionText(S::Mode), QStringLiteral("香港两模式"));
    EXPECT_EQ(values.SelectionText(S::WeighingUnit), "100g");
    EXPECT_EQ(values.SelectionText(S::Capacity), "30kg");
    EXPECT_EQ(values.SelectionText(S::DecimalSign), ".");
    EXPECT_EQ(values.SelectionText(S::CommunicationMode), "D0");
    EXPECT_EQ(values.MachineNumber, "-1");
    EXPECT_TRUE(values.PrintHeadMessage);
    EXPECT_EQ(values.HeadMessage, "Hi"); // the reload trims, as the file's values always are
    const TIniFile ini(working);
    // The working file stores Config11 as decimal: 0xc5 is 197.
    EXPECT_EQ(ini.ReadString("Default", "Config11", ""), "197");
    EXPECT_EQ(ini.ReadString("Default", "Price Max", ""), "99.99");
    EXPECT_EQ(progress->Statuses, (QStringList{"Connect...", "Upload Parameter...", "Disconnect..."}));
    EXPECT_FALSE(progress->Visible);
}

TEST_F(ParameterTransferTest, UploadOfTheHeadMessageEdges)
{
    struct Case {
        const char *flag;
        QByteArray text;
        bool print;
        QString expected;
        int reads; // of the flag and the text
    };
    const QByteArray thirty(30, 'z');
    // The flag 0xab with an immediate 0 gives an empty text after 2 reads. Thirty bytes with no 0
    // stop after the 30th character, for 31 reads in all. Flag 01 turns printing off, leaves the
    // text unread and keeps the earlier HeadMessage.
    for (const Case &c : {Case{"ab", QByteArray(1, '\0'), true, QString(), 2},
                          Case{"ab", thirty, true, QString::fromLatin1(thirty), 31},
                          Case{"01", QByteArray("abc"), false, QStringLiteral("kept"), 1}}) {
        sim->ClearFrames();
        Poke(Map::HeadMessageFlag, Bytes(c.flag));
        Poke(Map::HeadMessageChar(1), c.text);
        values.HeadMessage = QStringLiteral("kept");
        ASSERT_EQ(UploadParameters(link, *progress, values, ProgramDir()), TTransferOutcome::Done) << c.flag;
        EXPECT_EQ(values.PrintHeadMessage, c.print);
        EXPECT_EQ(values.HeadMessage, c.expected);
        EXPECT_EQ(FramesHex().filter(QRegularExpression("^5592")).size(), c.reads);
    }
}

TEST_F(ParameterTransferTest, UploadEntryOfTwoBytesKeepsTheFirst)
{
    // The upload reads two bytes for Config3 in one frame, at RAM 0x60, EEPROM 0x42, length 2, but
    // keeps only the first.
    EditMap("[Config3]\r\nram=96\r\neeprom=66\r\ndatalen=1", "[Config3]\r\nram=96\r\neeprom=66\r\ndatalen=2");
    Poke(Map::ParameterByte(3, false), Bytes("2a"));
    ASSERT_EQ(Upload(), TTransferOutcome::Done);
    EXPECT_EQ(values.Number(TNumber::BacklightTime), 42);
    EXPECT_EQ(FramesHex().filter(QRegularExpression("^5560004202")).size(), 1);
}

TEST_F(ParameterTransferTest, MapWithoutAPlaceForEveryByteRefusesTheDownload)
{
    struct Case {
        const char *from, *to, *named;
        bool old;
    };
    // A renamed OLD section, a removed "ram" key and a length of 2. An upload accepts the last,
    // but a download refuses it.
    const Case cases[] = {
        {"[Config12OLD]", "[Other12OLD]", "Config12OLD", true},
        {"[Config5]\r\nram=96\r\n", "[Config5]\r\n", "Config5", false},
        {"[Config7]\r\nram=96\r\neeprom=70\r\ndatalen=1", "[Config7]\r\nram=96\r\neeprom=70\r\ndatalen=2",
         "Config7", false},
    };
    values.HeadMessage = QStringLiteral("X");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.named);
        const QByteArray shipped = ReadFile("KV8Ram.ini");
        EditMap(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        // The OLD case needs the old identification; 0 selects the new sections.
        sim->SetIdentification(c.old ? Map::OldVariantId : 0);
        sim->ClearFrames();
        progress->Errors.clear();
        EXPECT_EQ(Download(), TTransferOutcome::Failed);
        // The refusal comes before any write, with a single error naming the section and the map's
        // path.
        EXPECT_TRUE(WritesHex().isEmpty());
        ASSERT_EQ(progress->Errors.size(), 1);
        EXPECT_TRUE(progress->Errors.at(0).contains(QString::fromLatin1(c.named)));
        EXPECT_TRUE(progress->Errors.at(0).contains(Path("KV8Ram.ini")));
        // Puts back the shipped map so the next case edits the original text.
        WriteFile("KV8Ram.ini", shipped);
    }
    // With the map file removed, the download also fails without writing, and the error names the
    // path.
    QFile::remove(Path("KV8Ram.ini"));
    sim->ClearFrames();
    EXPECT_EQ(Download(), TTransferOutcome::Failed);
    EXPECT_TRUE(WritesHex().isEmpty());
    EXPECT_TRUE(progress->Errors.last().contains(Path("KV8Ram.ini")));
}

TEST_F(ParameterTransferTest, EachStepShowsItsErrorWhenTheScaleFallsSilentThere)
{
    // One retry keeps each silent case short.
    link.RetryCount = 1;
    values.HeadMessage = QStringLiteral("AB");
    // Frames: 0 connect, 1 start, 2 identification, 3 connect, 4 start, 5..20 the parameter
    // bytes, 21 the machine number, 22..25 the head message, 26 disconnect.
    struct Case {
        int silentFrom;
        const char *error;
    };
    // Silence at the identification read (frame 2) is reported under the upload status, even
    // during a download.
    for (const Case c :
         {Case{0, "Connect...Error!"}, Case{2, "Upload Parameter...Error!"}, Case{4, "Connect...Error!"},
          Case{12, "Download Parameter...Error!"}, Case{21, "Download Parameter...Error!"},
          Case{24, "Download Parameter...Error!"}, Case{26, "Disconnect...Error!"}}) {
        sim->StopAnsweringAfter(c.silentFrom);
        // A fresh sink per case, so Errors holds only this run's message.
        progress = std::make_unique<TRecordingProgress>(&link);
        EXPECT_EQ(Download(), TTransferOutcome::Failed) << c.silentFrom;
        EXPECT_EQ(progress->Errors, QStringList{QString::fromLatin1(c.error)}) << c.silentFrom;
        // -1 makes the simulator answer every frame again.
        sim->StopAnsweringAfter(-1);
    }
}

TEST_F(ParameterTransferTest, UploadStepErrorsAndWhatAFailedUploadKeeps)
{
    link.RetryCount = 1;
    Poke(Map::MachineNumber, Bytes("00000007"));
    Poke(Map::HeadMessageFlag, Bytes("ab"));
    Poke(Map::HeadMessageChar(1), QByteArray("XY") + '\0');
    // Frames: 0..4 opening, 5..20 parameter bytes, 21 machine number, 22 flag, 23..25 text, 26.
    struct Case {
        int silentFrom;
        const char *error;
    };
    for (const Case c : {Case{2, "Upload Parameter...Error!"}, Case{10, "Upload Parameter...Error!"},
                         Case{22, "Upload Parameter...Error!"}, Case{24, "Upload Parameter...Error!"},
                         Case{26, "Disconnect...Error!"}}) {
        sim->StopAnsweringAfter(c.silentFrom);
        progress = std::make_unique<TRecordingProgress>(&link);
        values = ParameterSettings();
        values.SetFlag(0, 4, true);
        EXPECT_EQ(Upload(), TTransferOutcome::Failed) << c.silentFrom;
        EXPECT_EQ(progress->Errors, QStringList{QString::fromLatin1(c.error)}) << c.silentFrom;
        EXPECT_TRUE(values.Flag(0, 4)) << "flags are not refreshed";
        // The machine number arrives at frame 21 and is kept even when a later step fails; silence
        // from 21 or earlier leaves it empty.
        EXPECT_EQ(values.MachineNumber, c.silentFrom > 21 ? "7" : "") << c.silentFrom;
        sim->StopAnsweringAfter(-1);
    }
}

TEST_F(ParameterTransferTest, CancelEndsSilently)
{
    values.HeadMessage = QStringLiteral("X");
    // Cancelling at the sixth package fails the download with no error message and without the
    // closing 33 frame.
    progress->CancelAtPackage = 6;
    EXPECT_EQ(Download(), TTransferOutcome::Failed);
    EXPECT_TRUE(progress->CancelPressed);
    EXPECT_TRUE(progress->Errors.isEmpty());
    EXPECT_TRUE(FramesHex().filter(QRegularExpression("^33")).isEmpty());
}

TEST_F(ParameterTransferTest, UnwritableWorkingFileDuringUploadClosesTheProgress)
{
    // A folder in place of config.ini makes writing the working file throw.
    ASSERT_TRUE(QDir(dir.path()).mkdir("config.ini"));
    EXPECT_THROW(Upload(), EIniFileException);
    // The exception still leaves the progress hidden.
    EXPECT_FALSE(progress->Visible);
    // A download writes the working file first: nothing is sent.
    sim->ClearFrames();
    values.HeadMessage = QStringLiteral("X");
    EXPECT_THROW(Download(), EIniFileException);
    EXPECT_TRUE(FramesHex().isEmpty());
}

} // namespace
