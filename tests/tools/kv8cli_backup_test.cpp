// kv8cli backup and restore as a script runs them, against two simulated scales: a backup
// restored into a second scale gives the same backup there; the other identification, a bad
// file and a scale that keeps something else are refused or fail.

#include "CliSimTest.h"
#include "link/ScaleMemoryMap.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

class Kv8CliBackupTest : public CliSimTest {
protected:
    // A second simulated scale is added, so sims and ports each have two entries; index 0 is the
    // source scale and index 1 the target.
    void SetUp() override
    {
        CliSimTest::SetUp();
        AddScale();
    }

    TCliRun Cli(int scale, const QStringList &command) const
    {
        // The arguments are built here instead of through the shared helper, because each run must
        // choose one of the two ports.
        return RunCliProcess(
            QStringList{"--dir", dir.path(), "--port", ports.at(scale), "--retry-interval", "200"} + command);
    }
    // This removes the Date line, which can differ between two backups, so that two files can be
    // compared. Example: in "A\r\nDate=X\r\nB", at is 1 and the next "\r\n" is at 9, so 8
    // characters go and "A\r\nB" remains. Text with no Date line comes back unchanged.
    static QByteArray WithoutDate(QByteArray text)
    {
        const qsizetype at = text.indexOf("\r\nDate=");
        return at < 0 ? text : text.remove(at, text.indexOf("\r\n", at + 2) - at);
    }
    // Only frames whose first byte is the write command are counted; reads do not count.
    static int Writes(const ScaleSimulator &sim)
    {
        int writes = 0;
        for (const SimFrame &frame : sim.Frames())
            writes += frame.Bytes.startsWith(char(Map::CmdWrite)) ? 1 : 0;
        return writes;
    }
};

TEST_F(Kv8CliBackupTest, BackupRestoredIntoASecondScaleGivesTheSameBackup)
{
    ScaleSimulator &first = *sims[0];
    // PLU 1 is set to 1234 (0x04D2), which the backup shows as 12.34 kg. PLU 70 gets a different
    // first byte, and the head message gets the print flag followed by GBK text ending in a zero
    // byte.
    first.PokeBlock(Map::PLU(1).Ram, Map::PLU(1).Eeprom, QByteArray::fromHex("000004D2"));
    first.PokeBlock(Map::PLU(70).Ram, Map::PLU(70).Eeprom, QByteArray::fromHex("07000064"));
    first.Poke(Map::PriceDecimalRam, Map::PriceDecimalEeprom, 0x5B);
    first.Poke(Map::ParameterRam, Map::ParameterByte(7, false).Eeprom, 0x99);
    first.PokeBlock(Map::MachineNumber.Ram, Map::MachineNumber.Eeprom, QByteArray::fromHex("00BC614E"));
    first.Poke(Map::HeadMessageRam, Map::HeadMessageEeprom, Map::HeadMessagePrint);
    first.PokeBlock(Map::HeadMessageRam, Map::HeadMessageEeprom + 1,
                    QByteArray("\xBB\xB6\xD3\xAD Shop\0", 10));

    const TCliRun backup = Cli(0, {"backup", Path("a.ini")});
    ASSERT_EQ(backup.ExitCode, 0) << backup.ErrLines.join('\n').toStdString();
    EXPECT_EQ(backup.OutLines, QStringList{"Backup scale OK!"});
    const TCliRun restore = Cli(1, {"restore", Path("a.ini")});
    ASSERT_EQ(restore.ExitCode, 0) << restore.ErrLines.join('\n').toStdString();
    EXPECT_EQ(restore.OutLines, QStringList{"Restore scale OK!"});
    // A backup of the second scale, taken after the restore, gives b.ini to compare with a.ini.
    ASSERT_EQ(Cli(1, {"backup", Path("b.ini")}).ExitCode, 0);

    const QByteArray a = ReadFile("a.ini");
    EXPECT_TRUE(a.contains("\r\nPLU1=12.34 kg\r\n"));
    // The head text is written as raw GBK bytes inside quotes, not converted to UTF-8.
    EXPECT_TRUE(a.contains("\r\nText=\"\xBB\xB6\xD3\xAD Shop\"\r\n")); // GBK, as the other files
    EXPECT_EQ(WithoutDate(ReadFile("b.ini")), WithoutDate(a));
    // This shows that a.ini really has a Date line, so the equality above compares files with
    // something removed.
    EXPECT_NE(WithoutDate(a), a);
}

TEST_F(Kv8CliBackupTest, OtherIdentificationNeedsForce)
{
    ASSERT_EQ(Cli(0, {"backup", Path("a.ini")}).ExitCode, 0);
    // The second scale now reports a different identification from the one the backup was taken
    // from.
    sims[1]->SetIdentification(Map::OldVariantId);

    const TCliRun refused = Cli(1, {"restore", Path("a.ini")});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.ErrLines.value(refused.ErrLines.size() - 1),
              "kv8cli: This backup was taken from a plain scale; the scale on the line is OLD. Nothing was "
              "restored; --force restores it anyway.");
    // The refusal comes before any write frame is sent.
    EXPECT_EQ(Writes(*sims[1]), 0);

    const TCliRun forced = Cli(1, {"restore", "--force", Path("a.ini")});
    EXPECT_EQ(forced.ExitCode, 0) << forced.ErrLines.join('\n').toStdString();
    // With --force, the same restore goes through and sends its writes.
    EXPECT_GT(Writes(*sims[1]), 89);
}

TEST_F(Kv8CliBackupTest, BadFileIsRefusedBeforeAnyFrame)
{
    ASSERT_EQ(Cli(0, {"backup", Path("a.ini")}).ExitCode, 0);
    QByteArray text = ReadFile("a.ini");
    // The file now has two problems: a PLU unit it does not accept and a Config2 value with text
    // in front. Both are listed, so the check does not stop at the first problem.
    text.replace("PLU5=0.00 kg", "PLU5=0.00 lb").replace("Config2=", "Config2=x");
    QFile file(Path("bad.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    const TCliRun run = Cli(1, {"restore", Path("bad.ini")});

    EXPECT_EQ(run.ExitCode, 2);
    // The first error line names the file, and each following line gives one problem, in file
    // order.
    EXPECT_EQ(run.ErrLines.value(0), "kv8cli: " + Path("bad.ini") + ": nothing was restored:");
    EXPECT_TRUE(run.ErrLines.value(1).startsWith("[PLU] PLU5: unit \"lb\""))
        << run.ErrLines.join('\n').toStdString();
    EXPECT_TRUE(run.ErrLines.value(2).startsWith("[Parameters] Config2:"));
    EXPECT_TRUE(sims[1]->Frames().empty());
    // A missing backup file and a backup into a folder that does not exist are also refused with
    // exit status 2, and still no frame is sent.
    EXPECT_EQ(Cli(1, {"restore", Path("none.ini")}).ExitCode, 2);
    EXPECT_EQ(Cli(1, {"backup", Path("no/such/folder.ini")}).ExitCode, 2);
    EXPECT_TRUE(sims[1]->Frames().empty());
}

TEST_F(Kv8CliBackupTest, RestoreNeverSaysOkWhenTheScaleKeepsSomethingElse)
{
    ASSERT_EQ(Cli(0, {"backup", Path("a.ini")}).ExitCode, 0);
    SimFaults faults;
    // The second scale ignores writes to the machine number address and starts with 00000001
    // there, so after the restore it holds a different value from the backup.
    faults.IgnoreWritesAt = Map::MachineNumber.Eeprom;
    sims[1]->SetFaults(faults);
    sims[1]->PokeBlock(Map::MachineNumber.Ram, Map::MachineNumber.Eeprom, QByteArray::fromHex("00000001"));

    const TCliRun run = Cli(1, {"restore", Path("a.ini")});

    // The restore checks the value after writing it and fails with exit status 1, naming what
    // differs, instead of reporting OK.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.ErrLines.value(run.ErrLines.size() - 1),
              "Restore scale...Error! The machine number differs in the scale after writing it again");
}

} // namespace
