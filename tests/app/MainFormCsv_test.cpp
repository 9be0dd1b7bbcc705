// "Import CSV..." and "Export CSV..." in the File menu, with scripted answers.
#include "AppFixture.h"
#include "plu/PLUTable.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Uses the fixture's main window and scripted dialogs, and reads the grid's table directly.
class MainFormCsvTest : public TAppFixture {
protected:
    TPLUTable &Table() { return Main().PLUTable(); }
};

TEST_F(MainFormCsvTest, ItemsStandInTheFileMenuAfterSaveAs)
{
    Start();
    QStringList captions;
    // Separators are recorded as "-", so the captions can be compared by position.
    for (QAction *item : Main().menuBar()->actions().at(0)->menu()->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // Items 3 to 7 of the File menu run from Save as through the separator after Export CSV.
    EXPECT_EQ(captions.mid(3, 5), QStringList({"Save &as...", "-", "Import CSV...", "Export CSV...", "-"}));
}

TEST_F(MainFormCsvTest, ImportErrorIsShownAndNothingIsImported)
{
    Start();
    Table().SetPrice(1, QStringLiteral("9.99"));
    WriteFile(QStringLiteral("bad.csv"), "plu;price;name;unit\n1;2,50;Tea;kg\n71;1;;kg\n2;x;;box\n");
    dialogs.FileAnswers = {Path(QStringLiteral("bad.csv"))};

    Action("ImportCsvItem")->trigger();

    ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs.at(0).Filter, "CSV price lists(*.csv)|*.csv");
    EXPECT_TRUE(dialogs.FileDialogs.at(0).FileMustExist);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Type, TMsgDlgType::Error);
    EXPECT_EQ(dialogs.Boxes.at(0).Text, "Nothing was imported from bad.csv:\n\n"
                                        "line 3: PLU \"71\" is not a number from 1 to 70\n"
                                        "line 4: price \"x\" is not a number\n"
                                        "line 4: unit \"box\" is not one of kg, Pzs");
    // One bad line rejects the whole file, so row 1 keeps 9.99 and the table stays unmodified.
    EXPECT_EQ(Table().Cell(1, 1), "9.99");
    EXPECT_FALSE(Table().TableModified);
}

TEST_F(MainFormCsvTest, ImportThenExport)
{
    Start();
    Table().SetCell(2, 1, QStringLiteral("Kept"));
    // The file gives only PLU 2. Row 1's name "Kept" must survive the import, so import changes
    // only the rows the file names.
    WriteFile(QStringLiteral("in.csv"), "plu,price,name,unit\n2,2.5,Tea,Pzs\n");
    // The first answer goes to the import dialog, the second to the export dialog.
    dialogs.FileAnswers = {Path(QStringLiteral("in.csv")), Path(QStringLiteral("out.csv"))};

    Action("ImportCsvItem")->trigger();
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_EQ(Table().Cell(2, 1), "Kept");
    EXPECT_EQ(Table().Cell(1, 2), "2.50");
    EXPECT_EQ(Table().Cell(3, 2), "Pzs");
    EXPECT_TRUE(Table().TableModified);

    Action("ExportCsvItem")->trigger();
    ASSERT_EQ(dialogs.FileDialogs.size(), 2u);
    EXPECT_TRUE(dialogs.FileDialogs.at(1).OverwritePrompt);
    EXPECT_EQ(dialogs.FileDialogs.at(1).DefaultExt, "csv");
    EXPECT_TRUE(ReadFile(QStringLiteral("out.csv"))
                    .startsWith("plu,price,name,unit\r\n1,0.00,Kept,kg\r\n2,2.50,Tea,Pzs\r\n"));
    EXPECT_TRUE(Table().TableModified); // an export is no save of the table
    EXPECT_TRUE(Table().CurrentFileName.isEmpty());
}

} // namespace
