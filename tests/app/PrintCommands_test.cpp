// "Print..." and "&Print key sheet" in the window, printed to PDF files with scripted dialogs:
// cancelling at each dialog, the key sheet's question, and errors naming the file or printer.
#include "AppFixture.h"
#include "plu/PLUTable.h"
#include "printing/PrintJobs.h"

#include <QDir>
#include <QFile>

namespace {

// Starts the application normally, not in demo mode.
class PrintCommandsTest : public TAppFixture {
protected:
    void SetUp() override { Start(); }

    // A PDF starts with the "%PDF-" header, which tells a finished PDF apart from a missing or
    // empty file.
    bool IsPdf(const QString &name) const { return ReadFile(name).startsWith("%PDF-"); }
};

TEST_F(PrintCommandsTest, PrintListGoesThroughDialogAndPreviewToAPdf)
{
    Main().PLUTable().SetCell(TPLUTable::NameCol, 1, QStringLiteral("Tea"));

    // With PrintAnswers empty, the print dialog answers cancel and no preview follows.
    Action("PrintItem")->trigger(); // print dialog cancelled
    dialogs.PrintAnswers = {Path("list.pdf")};
    dialogs.PreviewAnswers = {false};
    // The preview answers false, so nothing is printed and list.pdf stays absent.
    Action("PrintItem")->trigger(); // preview cancelled
    EXPECT_FALSE(QFile::exists(Path("list.pdf")));

    dialogs.PrintAnswers = {Path("list.pdf")};
    // PreviewAnswers is now empty, so the preview answers "Print".
    Action("PrintItem")->trigger();

    // There are three print dialogs but only two previews, because the first cancel stops before
    // the preview.
    EXPECT_EQ(dialogs.PrintDialogs, 3);
    EXPECT_EQ(dialogs.Previews, 2);
    EXPECT_TRUE(IsPdf("list.pdf"));
    EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.BoxTexts().join(u'|').toStdString();
}

TEST_F(PrintCommandsTest, KeySheetAsksForTheFontThenTheQuestion)
{
    // With FontAnswers empty the font dialog is cancelled, which ends the command before any
    // question.
    Action("PrintKeySheetItem")->trigger(); // font dialog cancelled
    ASSERT_EQ(dialogs.FontDialogs.size(), 1u);
    EXPECT_EQ(dialogs.FontDialogs[0].pixelSize(), 11);
    EXPECT_EQ(dialogs.FontDialogs[0].family(), KeySheetStartFont().family());
    EXPECT_TRUE(dialogs.Boxes.empty());

    dialogs.FontAnswers = {KeySheetStartFont(), KeySheetStartFont()};
    // Cancelling "Print ?" stops before the print dialog.
    dialogs.BoxAnswers = {TModalResult::Cancel};
    Action("PrintKeySheetItem")->trigger();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Type, TMsgDlgType::Information);
    EXPECT_EQ(dialogs.Boxes[0].Caption, "Information");
    EXPECT_EQ(dialogs.Boxes[0].Text, "Print ?");
    EXPECT_EQ(dialogs.Boxes[0].Buttons, mbOK | mbCancel);
    EXPECT_EQ(dialogs.PrintDialogs, 0);

    dialogs.PrintAnswers = {Path("keys.pdf")};
    Action("PrintKeySheetItem")->trigger();
    EXPECT_EQ(dialogs.Previews, 1);
    EXPECT_TRUE(IsPdf("keys.pdf"));
}

TEST_F(PrintCommandsTest, APdfThatCannotBeWrittenIsNamed)
{
    // The directory "missing" does not exist, so the PDF cannot be created.
    dialogs.PrintAnswers = {Path("missing/list.pdf")};

    Action("PrintItem")->trigger();

    // The error box names the full path, and the main window stays open.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Path("missing/list.pdf") + ": File not found"});
    EXPECT_TRUE(Main().isVisible());
}

} // namespace
