// The main window's commands on files and on the scale, with scripted answers.
#include "AppFixture.h"
#include "link/ScaleMemoryMap.h"
#include "plu/PLUTable.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QCloseEvent>
#include <QFileInfo>

namespace {

// Uses the fixture's main window and scripted dialogs, and reads the grid's table directly.
class MainFormCommandsTest : public TAppFixture {
protected:
    TPLUTable &Table() { return Main().PLUTable(); }
};

TEST_F(MainFormCommandsTest, DownloadAndUploadThroughTheProgressDialog)
{
    // The demo scale needs the port opened by ToolbarButton972 before Download and Upload are
    // enabled.
    Start(/*demo=*/true);
    Action("ToolbarButton972")->trigger();
    // Price 12.34 on row 1 must reach PLU 1 as 000004D2, which is 1234 in hundredths. SetUnit(2,
    // 1) gives row 2 the second unit, Pzs.
    Table().SetPrice(1, QStringLiteral("12.34"));
    Table().SetUnit(2, 1);
    Action("DownloadItem")->trigger();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"Download PLU OK!"});
    const auto plu1 = ScaleMemoryMap::PLU(1);
    EXPECT_EQ(app->Simulator()->PeekBlock(plu1.Ram, plu1.Eeprom, 4), QByteArray::fromHex("000004D2"));
    EXPECT_TRUE(Main().isEnabled());

    // Clears the flag first, so the check at the end shows that Upload set it.
    Table().TableModified = false;
    // 0x3039 is 12345, and it shows as 123.45 in row 1. Row 1 also comes back as Pzs, while row 2
    // keeps the Pzs set before the download.
    app->Simulator()->PokeBlock(plu1.Ram, plu1.Eeprom, QByteArray::fromHex("07003039"));
    Action("UploadItem")->trigger();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList({"Download PLU OK!", "Upload PLU OK!"}));
    // Cell takes the column first, then the row: column 1 is the price and column 3 the unit.
    EXPECT_EQ(Table().Cell(1, 1), "123.45");
    EXPECT_EQ(Table().Cell(3, 1), "Pzs");
    EXPECT_EQ(Table().Cell(3, 2), "Pzs");
    EXPECT_TRUE(Table().TableModified);
}

TEST_F(MainFormCommandsTest, VerifyIsEnabledLikeDownloadAndListsTheDifferences)
{
    Start(/*demo=*/true);
    // Verify follows the port state, as Download does.
    EXPECT_FALSE(Action("VerifyItem")->isEnabled());
    Action("ToolbarButton972")->trigger();
    EXPECT_TRUE(Action("VerifyItem")->isEnabled());
    Table().SetPrice(1, QStringLiteral("12.34"));
    Action("DownloadItem")->trigger();
    Action("VerifyItem")->trigger();
    EXPECT_EQ(dialogs.BoxTexts(), QStringList({"Download PLU OK!", "Verify PLU OK!"}));

    const auto plu3 = ScaleMemoryMap::PLU(3);
    // Only PLU 3 is changed in the scale (0x64 is 100, shown as 1.00). The warning lists that one
    // PLU with the table's and the scale's value and unit.
    app->Simulator()->PokeBlock(plu3.Ram, plu3.Eeprom, QByteArray::fromHex("07000064"));
    Action("VerifyItem")->trigger();
    ASSERT_EQ(dialogs.Boxes.size(), 3u);
    EXPECT_EQ(dialogs.Boxes.at(2).Text, "PLU 3: 0.00 kg in the table, 1.00 Pzs in the scale");
    EXPECT_EQ(dialogs.Boxes.at(2).Type, TMsgDlgType::Warning);
    EXPECT_TRUE(Main().isEnabled());
}

TEST_F(MainFormCommandsTest, UnsavedTableQuestion)
{
    Start();
    Table().SetCell(2, 1, QStringLiteral("Tea"));
    Table().TableModified = true;

    // Cancel on the question leaves both the new name and the modified flag in place.
    dialogs.BoxAnswers = {TModalResult::Cancel};
    Action("NewItem")->trigger();
    EXPECT_EQ(Table().Cell(2, 1), "Tea");
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Text, "File has not been saved, save it now?");
    EXPECT_EQ(dialogs.Boxes.at(0).Type, TMsgDlgType::Warning);
    EXPECT_EQ(dialogs.Boxes.at(0).Buttons, mbYes | mbNo | mbCancel);

    // Closing asks too; Cancel keeps the window open.
    dialogs.BoxAnswers = {TModalResult::Cancel};
    // close() returns false when the question is cancelled.
    EXPECT_FALSE(Main().close());
    EXPECT_TRUE(Main().isVisible());

    // Yes with no file runs "Save as"; cancelling it cancels "New", "Upload" and closing, and
    // keeps the changes.
    dialogs.BoxAnswers = {TModalResult::Yes};
    Action("NewItem")->trigger();
    EXPECT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(Table().Cell(2, 1), "Tea");
    EXPECT_TRUE(Table().TableModified);
    dialogs.BoxAnswers = {TModalResult::Yes};
    EXPECT_FALSE(Main().close());
    EXPECT_TRUE(Main().isVisible());
    dialogs.BoxAnswers = {TModalResult::Yes};
    // UploadItemClick is called directly because the UploadItem action is disabled while the port
    // is closed.
    Main().UploadItemClick(); // the port is closed: only the question can stop it
    EXPECT_EQ(Table().Cell(2, 1), "Tea");

    // Yes with a save that goes through lets "New" go on.
    dialogs.BoxAnswers = {TModalResult::Yes};
    // This path answers the Save as dialog that Yes opens. The table is saved before being
    // cleared.
    dialogs.FileAnswers = {Path(QStringLiteral("tea.SLX"))};
    Action("NewItem")->trigger();
    EXPECT_TRUE(ReadFile(QStringLiteral("tea.SLX")).contains("Tea"));
    EXPECT_EQ(Table().Cell(2, 1), "");
    EXPECT_FALSE(Table().TableModified);
    // No closing while an exchange keeps the window disabled.
    Main().setEnabled(false);
    EXPECT_FALSE(Main().close());
    Main().setEnabled(true);
    EXPECT_TRUE(Main().close());
}

TEST_F(MainFormCommandsTest, SaveAsAndOpenSetTheFileAndTitle)
{
    Start();
    const QString path = Path(QStringLiteral("shop.SLX"));
    Table().SetPrice(1, QStringLiteral("1.50"));
    Table().TableModified = true;
    dialogs.FileAnswers = {path};
    Action("SaveasItem")->trigger();
    EXPECT_EQ(dialogs.FileDialogs.at(0).Filter, "PLU files(*.SLX)|*.SLX");
    EXPECT_EQ(dialogs.FileDialogs.at(0).DefaultExt, "SLX");
    EXPECT_TRUE(dialogs.FileDialogs.at(0).OverwritePrompt);
    // Each saved line starts with the price right-aligned in eight characters, followed by a tab.
    EXPECT_TRUE(ReadFile(QStringLiteral("shop.SLX")).startsWith("    1.50\t"));
    EXPECT_EQ(Main().windowTitle(), "KV8 Manager - [" + path + "]");
    // With no file in use, the dialog starts in the program folder with a trailing slash. Once a
    // file is in use, it starts in that file's folder with no trailing slash, as the check further
    // down shows.
    EXPECT_EQ(dialogs.FileDialogs.at(0).InitialDir, dir.path() + u'/'); // no file yet: the program's folder
    EXPECT_FALSE(Table().TableModified);

    Action("NewItem")->trigger();
    // New resets prices to 0.00 under the default two decimals.
    EXPECT_EQ(Table().Cell(1, 1), "0.00");
    dialogs.FileAnswers = {path};
    Action("OpenItem")->trigger();
    EXPECT_TRUE(dialogs.FileDialogs.at(1).FileMustExist);
    EXPECT_EQ(dialogs.FileDialogs.at(1).InitialDir, dir.path() + u'/'); // "New" left no file
    EXPECT_EQ(Table().Cell(1, 1), "1.50");
    EXPECT_EQ(Table().CurrentFileName, path);

    // A file that cannot be read reaches the error box; the program goes on.
    dialogs.FileAnswers = {Path(QStringLiteral("missing.SLX"))};
    Action("OpenItem")->trigger();
    // The box joins the path with the read error text.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"Cannot open " + Path("missing.SLX") + ": File not found"});
    EXPECT_EQ(dialogs.FileDialogs.at(2).InitialDir, dir.path()); // the folder of the file in use
    EXPECT_TRUE(Main().isVisible());
}

TEST_F(MainFormCommandsTest, PriceDecimalItemSavesItsMode)
{
    Start();
    // Pricedecimal21 writes both keys to config.ini at once. The streamed config text explains any
    // failure.
    Action("Pricedecimal21")->trigger();
    const QByteArray config = ReadFile(QStringLiteral("config.ini"));
    EXPECT_TRUE(config.contains("price decimal=2")) << config.toStdString();
    EXPECT_TRUE(config.contains("Price Dot=3")) << config.toStdString();
}

} // namespace
