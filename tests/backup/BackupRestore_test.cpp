// Backup and restore against two simulated scales: what a backup reads, a restore that makes a
// second scale equal to the first, the question about the other identification, and a restore
// that must not say OK when the scale keeps something else.

#include "TwoScalesTest.h"
#include "backup/RestoreScale.h"
#include "backup/ScaleBackupFile.h"
#include "link/MessageTable.h"
#include "platform/GbkText.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

class BackupRestoreTest : public TwoScalesTest {
protected:
    // Runs the real restore with the fixture's codec and program folder. The question callback
    // records each question in questions and answers with confirm, so a test can refuse or accept
    // and then check exactly what was asked.
    TRestoreOutcome Restore(TScale &scale, const TScaleBackup &backup, bool confirm = true)
    {
        return RestoreScale(scale.Link, *scale.Progress, codec, ProgramDir(), backup, [&](const QString &q) {
            questions << q;
            return confirm;
        });
    }
    /// The bytes of every location a backup covers, at the places of the plain map.
    static QByteArray Contents(const TScale &scale)
    {
        // Reads the simulator's memory directly rather than over the link, so comparing two scales
        // does not depend on Backup. The blocks are the price decimal byte, all PLU images from
        // PLU 1 on, the parameters, the four machine-number bytes, and the head message flag with
        // its text.
        const ScaleSimulator &sim = *scale.Sim;
        QByteArray bytes = sim.PeekBlock(Map::PriceDecimalRam, Map::PriceDecimalEeprom, 1);
        bytes += sim.PeekBlock(Map::PLURam, Map::PLU(1).Eeprom, Map::PLUCount * Map::PLUImageLength);
        bytes += sim.PeekBlock(Map::ParameterRam, Map::ParameterEepromBase, Map::ParameterCount);
        bytes += sim.PeekBlock(Map::MachineNumber.Ram, Map::MachineNumber.Eeprom, 4);
        // One byte for the flag, then the whole text area, so bytes left after a shorter text also
        // count.
        bytes += sim.PeekBlock(Map::HeadMessageRam, Map::HeadMessageEeprom, 1 + Map::HeadMessageLength);
        return bytes;
    }

    // Collects every question asked during one test; gtest builds a new fixture for each test, so
    // it starts empty.
    QStringList questions;
};

TEST_F(BackupRestoreTest, BackupReadsEverythingAndWritesNothing)
{
    FillScale(a);
    TScaleBackup backup;
    ASSERT_TRUE(Backup(a, backup)) << a.Progress->Errors.join('\n').toStdString();

    EXPECT_EQ(backup.PriceDecimalByte, 0xAB);
    // PLUs is zero-based: PLUs[2] is PLU 3, which FillScale gave the Pzs unit and the bytes 00 04
    // 03. PLUs[69] is PLU 70, which FillScale overwrote whole.
    EXPECT_EQ(backup.PLUs[2], (TScaleBackup::TPLUImage{7, 0, 4, 3}));
    EXPECT_EQ(backup.PLUs[69], (TScaleBackup::TPLUImage{5, 0xFF, 0xFF, 0xFF}));
    // FillScale stores n * 15 in parameter n, so Config(16) is 16 * 15 = 240.
    EXPECT_EQ(backup.Parameters.Config(16), 240);
    // The bytes FF FF FF FE, read as a signed 32-bit number, are -2.
    EXPECT_EQ(backup.MachineNumber, -2);
    EXPECT_EQ(backup.HeadMessageFlag, Map::HeadMessagePrint);
    EXPECT_EQ(GbkText::Decode(backup.HeadMessage), QStringLiteral("  欢迎 Shop \"1\" "));
    // A backup only reads: the simulator saw no write frame.
    EXPECT_TRUE(WritesHex(a).isEmpty());
    EXPECT_EQ(a.Progress->TotalPackages, 89);
    EXPECT_EQ(a.Progress->Packages.back(), 89);
    EXPECT_FALSE(a.Progress->Visible);
}

TEST_F(BackupRestoreTest, RestoreMakesTheSecondScaleEqualToTheFirst)
{
    FillScale(a);
    TScaleBackup first, second;
    ASSERT_TRUE(Backup(a, first));
    // The restore reads the file rather than taking the backup directly, so the file round trip is
    // also covered.
    WriteScaleBackupFile(Path("a.ini"), first);

    ASSERT_EQ(Restore(b, ReadScaleBackupFile(Path("a.ini"))), TRestoreOutcome::Done)
        << b.Progress->Errors.join('\n').toStdString();
    ASSERT_TRUE(Backup(b, second));

    EXPECT_EQ(Contents(b), Contents(a));
    // Two checks: the raw memory must match, and a backup of b must have the same content as the
    // backup of a. No question is asked because both scales share one identification.
    EXPECT_TRUE(second.SameContent(first));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(b.Progress->Statuses.filter("Verify scale...").size(), 1);
}

TEST_F(BackupRestoreTest, ShortHeadMessageEndsWithAZeroAndTheFlagIsRestoredWhole)
{
    TScaleBackup backup;
    backup.HeadMessageFlag = 0; // not printed, but the text is kept all the same
    backup.HeadMessage = "Hi";
    // Old, longer text sits after the flag. The restore must write "Hi" and a closing zero over
    // "Lon" and leave the rest alone.
    b.Sim->PokeBlock(Map::HeadMessageRam, Map::HeadMessageEeprom + 1, "Long old text");

    ASSERT_EQ(Restore(b, backup), TRestoreOutcome::Done);

    // Expected: flag 0, then "Hi", then the closing zero. The fifth byte is the 'g' left from
    // "Long", which shows the restore wrote only three text bytes.
    EXPECT_EQ(b.Sim->PeekBlock(Map::HeadMessageRam, Map::HeadMessageEeprom, 5), QByteArray("\0Hi\0g", 5));
}

TEST_F(BackupRestoreTest, OtherIdentificationIsAskedAboutFirst)
{
    FillScale(a);
    TScaleBackup backup;
    ASSERT_TRUE(Backup(a, backup));
    b.Sim->SetIdentification(Map::OldVariantId);
    // Frames are cleared so that only the restore's own traffic is inspected below.
    b.Sim->ClearFrames();

    EXPECT_EQ(Restore(b, backup, false), TRestoreOutcome::Refused);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "This backup was taken from a plain scale; the scale on the line is OLD.");
    // A refused restore sends no write frame, and the progress display is hidden again.
    EXPECT_TRUE(WritesHex(b).isEmpty());
    EXPECT_EQ(QString::fromLatin1(b.Sim->Frames().back().Bytes.toHex()), "3300000000cd");
    EXPECT_FALSE(b.Progress->Visible);

    // Confirmed: the parameter bytes and the price decimal byte go to the OLD map's places.
    ASSERT_EQ(Restore(b, backup, true), TRestoreOutcome::Done);
    // ParameterByte(16, true) is the OLD map's place for parameter 16, so 240 must land there
    // rather than at the plain place.
    EXPECT_EQ(b.Sim->Peek(Map::ParameterRam, Map::ParameterByte(16, true).Eeprom), 240);
    EXPECT_EQ(b.Sim->Peek(Map::PriceDecimalRam, Map::PriceDecimalEepromOld), 0xAB);
}

TEST_F(BackupRestoreTest, AScaleThatKeepsSomethingElseFailsTheRestore)
{
    FillScale(a);
    TScaleBackup backup;
    ASSERT_TRUE(Backup(a, backup));
    SimFaults faults;
    // The simulator ignores writes at PLU 5's EEPROM place. That byte reads back differently, and
    // the restore's check must catch it.
    faults.IgnoreWritesAt = Map::PLU(5).Eeprom;
    b.Sim->SetFaults(faults);

    // The error names only PLU 5. The other PLUs were written and verified without complaint.
    EXPECT_EQ(Restore(b, backup), TRestoreOutcome::Failed);
    EXPECT_EQ(b.Progress->Errors,
              QStringList{"Restore scale...Error! PLU 5 differs in the scale after writing it again"});
}

TEST_F(BackupRestoreTest, NoisyLineEndsEqualOrFailed)
{
    FillScale(a);
    TScaleBackup backup;
    ASSERT_TRUE(Backup(a, backup));
    SimFaults faults;
    faults.NoiseEvery = 7;
    faults.RejectEvery = 11;
    // Noise, rejects and drops come periodically, so the outcome may be either Done or Failed. The
    // test only asks that each outcome is consistent. Refused is impossible because the
    // identifications match and no question comes up.
    faults.DropEvery = 13;
    b.Sim->SetFaults(faults);

    const TRestoreOutcome outcome = Restore(b, backup);

    ASSERT_NE(outcome, TRestoreOutcome::Refused);
    if (outcome == TRestoreOutcome::Done)
        EXPECT_EQ(Contents(b), Contents(a));
    else
        EXPECT_FALSE(b.Progress->Errors.isEmpty());
}

TEST_F(BackupRestoreTest, MissingMemoryMapWritesNothing)
{
    TScaleBackup backup;
    // The memory map file is removed from the program folder before any traffic, so the restore
    // must fail before it writes anything.
    ASSERT_TRUE(QFile::remove(Path("KV8Ram.ini")));

    EXPECT_EQ(Restore(b, backup), TRestoreOutcome::Failed);
    EXPECT_TRUE(WritesHex(b).isEmpty());
    ASSERT_EQ(b.Progress->Errors.size(), 1);
    EXPECT_TRUE(b.Progress->Errors[0].contains("KV8Ram.ini is missing"))
        << b.Progress->Errors[0].toStdString();
}

TEST_F(BackupRestoreTest, SilentScaleAndCancelEndTheRestore)
{
    TScaleBackup backup;
    // b stops answering after three frames, and the restore fails with only the connect error
    // message.
    b.Sim->StopAnsweringAfter(3);
    EXPECT_EQ(Restore(b, backup), TRestoreOutcome::Failed);
    EXPECT_EQ(b.Progress->Errors, QStringList{MsgText(Msg::ConnectError)});

    // Cancelling at package 30 also ends in Failed, but it records no error and still hides the
    // progress display.
    a.Progress->CancelAtPackage = 30;
    EXPECT_EQ(Restore(a, backup), TRestoreOutcome::Failed);
    EXPECT_TRUE(a.Progress->Errors.isEmpty());
    EXPECT_FALSE(a.Progress->Visible);
}

} // namespace
