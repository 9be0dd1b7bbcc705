// "Backup scale..." and "Restore scale..." in the Communication menu, against the demo scale,
// with scripted answers.
#include "AppFixture.h"
#include "app/CommandState.h"
#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QFile>

namespace {

namespace Map = ScaleMemoryMap;

// Each test drives the real main window through the fixture and then checks what the fixture's
// dialogs object recorded: box texts, box types and file dialog settings.
class MainFormBackupTest : public TAppFixture {
protected:
    // Copies KV8Ram.ini from the source tree into the test folder before Start, then triggers
    // ToolbarButton972, which opens the port, since the backup and restore items stay disabled
    // while it is closed.
    void StartOnDemoScale()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV8_SOURCE_DIR "/data/KV8Ram.ini"), Path("KV8Ram.ini")));
        Start(/*demo=*/true);
        Action("ToolbarButton972")->trigger();
    }
    // Dereferences Simulator() unchecked, so it is only usable after a demo Start.
    ScaleSimulator &Sim() { return *app->Simulator(); }
};

TEST_F(MainFormBackupTest, ItemsAreEnabledLikeDownloadPLU)
{
    // A plain Start leaves the port closed, so both items start disabled, as Download PLU does.
    Start();
    EXPECT_FALSE(CommandEnabled(Action("BackupItem")));
    EXPECT_FALSE(CommandEnabled(Action("RestoreItem")));
    EXPECT_EQ(Action("BackupItem")->text(), "Backup scale...");
    EXPECT_EQ(Action("RestoreItem")->text(), "Restore scale...");
}

TEST_F(MainFormBackupTest, BackupThenRestoreThroughTheProgressDialog)
{
    StartOnDemoScale();
    ASSERT_TRUE(CommandEnabled(Action("BackupItem")));
    // The block 000004D2 holds 1234, and the backup must write it for PLU1 as 12.34 kg.
    Sim().PokeBlock(Map::PLU(1).Ram, Map::PLU(1).Eeprom, QByteArray::fromHex("000004D2"));
    // One answer is given for each file dialog the command opens; here it is the backup's save
    // dialog.
    dialogs.FileAnswers = {Path("scale.ini")};

    Action("BackupItem")->trigger();

    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"Backup scale OK!"});
    ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(dialogs.FileDialogs.at(0).OverwritePrompt);
    EXPECT_TRUE(ReadFile("scale.ini").contains("\r\nPLU1=12.34 kg\r\n"));
    EXPECT_TRUE(Main().isEnabled());

    // Zeroes the PLU before restoring, so the PeekBlock at the end can only see 000004D2 if the
    // restore wrote it back.
    Sim().PokeBlock(Map::PLU(1).Ram, Map::PLU(1).Eeprom, QByteArray::fromHex("00000000"));
    dialogs.FileAnswers = {Path("scale.ini")};
    Action("RestoreItem")->trigger();

    // BoxTexts keeps every box since Start, so the backup's box is still listed first.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList({"Backup scale OK!", "Restore scale OK!"}));
    EXPECT_TRUE(dialogs.FileDialogs.at(1).FileMustExist);
    EXPECT_EQ(Sim().PeekBlock(Map::PLU(1).Ram, Map::PLU(1).Eeprom, 4), QByteArray::fromHex("000004D2"));
}

TEST_F(MainFormBackupTest, BadFileIsShownAndOtherIdentificationAsked)
{
    StartOnDemoScale();
    dialogs.FileAnswers = {Path("scale.ini")};
    Action("BackupItem")->trigger();
    QByteArray text = ReadFile("scale.ini");
    // The bad file differs from the good backup only in the value of Config1.
    WriteFile("bad.ini", QByteArray(text).replace("Config1=", "Config1=x"));
    // The OldVariantId identification makes restoring the good file ask a question. ClearFrames
    // empties the frame log, so the loop below checks only the frames from the two restores.
    Sim().SetIdentification(Map::OldVariantId);
    Sim().ClearFrames();

    dialogs.FileAnswers = {Path("bad.ini"), Path("scale.ini")};
    // OK dismisses the error about bad.ini, and No refuses the identification question, so neither
    // restore writes. Box 0 is the backup's own OK box.
    dialogs.BoxAnswers = {TModalResult::OK, TModalResult::No};
    Action("RestoreItem")->trigger();
    Action("RestoreItem")->trigger();

    ASSERT_EQ(dialogs.Boxes.size(), 3u);
    EXPECT_EQ(dialogs.Boxes.at(1).Type, TMsgDlgType::Error);
    EXPECT_TRUE(
        dialogs.Boxes.at(1).Text.startsWith("Nothing was restored from bad.ini:\n\n[Parameters] Config1:"));
    EXPECT_EQ(dialogs.Boxes.at(2).Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(dialogs.Boxes.at(2).Text, "This backup was taken from a plain scale; the scale on the line is "
                                        "OLD.\n\nRestore it anyway?");
    // No frame may start with the write command byte, which shows that the scale was left
    // untouched.
    for (const SimFrame &frame : Sim().Frames())
        EXPECT_FALSE(frame.Bytes.startsWith(char(Map::CmdWrite)));
    EXPECT_TRUE(Main().isEnabled());
}

} // namespace
