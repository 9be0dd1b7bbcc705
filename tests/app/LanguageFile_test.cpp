// Language files: captions and hints by object name, grid titles, message texts.
#include "AppFixture.h"
#include "app/DialogTexts.h"
#include "app/GridTitles.h"
#include "app/QtDialogs.h"
#include "app/LanguageFile.h"
#include "app/ProgressForm.h"
#include "link/MessageTable.h"
#include "plu/PLUTable.h"
#include "platform/GbkText.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <vector>

namespace {

class LanguageFileTest : public TAppFixture {};

TEST_F(LanguageFileTest, NoFileKeepsTheBuiltInTexts)
{
    Start();
    EXPECT_EQ(Action("OpenItem")->text(), "&Open...");
    EXPECT_EQ(Button("UnitHeaderBtn")->text(), "Unit");
    EXPECT_EQ(Button("PriceHeaderBtn")->text(), "Unit Price");
    EXPECT_EQ(MsgText(Msg::ConnectError), "Connect...Error!");
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(LanguageFileTest, StringSectionChangesOnlyItsKeys)
{
    // The file is written before Start, because showing the main window applies it.
    WriteLanguageFile("[String]\r\nConnectError=Sin conexion\r\n");
    std::vector<QString> before;
    // Every message text is captured before start, so the comparison is against the built-in texts
    // restored by the previous fixture's teardown.
    before.reserve(static_cast<size_t>(Msg::Count));
    for (int id = 0; id < static_cast<int>(Msg::Count); ++id)
        before.push_back(MsgText(static_cast<Msg>(id)));
    Start();
    for (int id = 0; id < static_cast<int>(Msg::Count); ++id) {
        const auto msg = static_cast<Msg>(id);
        // Only ConnectError changes; every other key and every other section keeps its text.
        EXPECT_EQ(MsgText(msg), msg == Msg::ConnectError ? QStringLiteral("Sin conexion") : before.at(id));
    }
    EXPECT_EQ(Action("OpenItem")->text(), "&Open...");
    EXPECT_EQ(Main().windowTitle(), "KV8 Manager");
}

TEST_F(LanguageFileTest, ComponentsByNameInAnyLetterCaseOfTheSection)
{
    // GBK bytes for "打开", to show the file is read in the program's code page.
    QByteArray file = "[mainform]\r\nOpenItem.Caption=" + GbkText::Encode(QStringLiteral("打开")) +
                      "\r\nSaveBtn.Hint=Guardar\r\nWeightLbl.Caption=never\r\nCaption=Gestor\r\n"
                      "Pricedecimal21.Caption=Dos\r\n[ProgressForm]\r\nCancelBtn.Caption=Anular\r\n";
    // The section is named "[mainform]" in lower case and still applies to the main window.
    WriteLanguageFile(file);
    Start();
    EXPECT_EQ(Action("OpenItem")->text(), QStringLiteral("打开"));
    EXPECT_EQ(ActionHint(Action("SaveBtn")), "Guardar");
    EXPECT_EQ(Main().windowTitle(), "Gestor");
    // A control without text gains none; the start-up caption replaces the language text.
    EXPECT_EQ(Main().findChild<QLabel *>(QStringLiteral("WeightLbl"))->text(), "");
    EXPECT_EQ(Action("Pricedecimal21")->text(), "Price decimal (2)");
    // The [ProgressForm] section reaches the progress dialog, which is a separate window.
    EXPECT_EQ(app->ProgressForm().findChild<QPushButton *>(QStringLiteral("CancelBtn"))->text(), "Anular");
}

TEST_F(LanguageFileTest, GridTitlesAndHeaderButtons)
{
    // Title keys are column indices from 0: key 3 is the fourth PLU title, and key 2 is the third
    // live title.
    WriteLanguageFile("[PLU Grid Titles]\r\n3=Unidad\r\n[Dep Grid Titles]\r\n2=Peso\r\n");
    Start();
    EXPECT_EQ(PLUGridTitles(), (TGridTitles{"No.", "Unit Price", "PLU Name", "Unidad"}));
    // The Unit header button follows PLU title 3, while the Price header button keeps its built-in
    // title.
    EXPECT_EQ(Button("UnitHeaderBtn")->text(), "Unidad");
    EXPECT_EQ(Button("PriceHeaderBtn")->text(), "Unit Price");
    EXPECT_EQ(LiveGridTitles().at(2), "Peso");
}

TEST_F(LanguageFileTest, LanguageItemsCheckTheirChoiceAndApplyTheFileAgain)
{
    Start();
    // The file is written after Start, so only triggering a language item can apply it.
    WriteLanguageFile("[MainForm]\r\nNewItem.Caption=Nuevo\r\n");
    Action("SpanishItem")->trigger();
    EXPECT_EQ(Action("NewItem")->text(), "Nuevo");
    Action("EnglishItem")->trigger();
    // The language items are exclusive: checking English unchecks the other two.
    EXPECT_TRUE(Action("EnglishItem")->isChecked());
    EXPECT_FALSE(Action("SpanishItem")->isChecked());
    EXPECT_FALSE(Action("ChineseItem")->isChecked());
}

TEST(LanguageFilePath, ExtensionReplacedByLng)
{
    // Only the extension of the last path part is replaced; a dot in a folder name is left alone,
    // and a name without an extension gains .LNG.
    const std::pair<const char *, const char *> cases[] = {
        {"/opt/kv8/kv8manager", "/opt/kv8/kv8manager.LNG"},
        {"/opt/kv8/KV8.exe", "/opt/kv8/KV8.LNG"},
        {"/opt/kv8.d/kv8manager", "/opt/kv8.d/kv8manager.LNG"},
    };
    for (const auto &[program, language] : cases)
        EXPECT_EQ(LanguageFilePathFor(QString::fromLatin1(program)), QString::fromLatin1(language));
}

TEST_F(LanguageFileTest, SampleFileRetitlesEveryLabelOfTheProgressDialog)
{
    // The sample with a mark after every value of its [ProgressForm] section.
    QFile sample(QStringLiteral(KV8_SOURCE_DIR "/data/kv8manager.LNG.sample"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray marked;
    bool inProgressForm = false;
    // Each line is trimmed and rejoined with CRLF, and every key=value line in [ProgressForm] gets
    // a '*', so every text taken from that section ends with '*'.
    for (QByteArray line : sample.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('['))
            inProgressForm = line == "[ProgressForm]";
        else if (inProgressForm && line.contains('='))
            line += "*";
        marked += line + "\r\n";
    }
    WriteLanguageFile(marked);
    Start();
    int labels = 0;
    for (const QLabel *label : app->ProgressForm().findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue; // the values, which the transfers fill
        ++labels;
        EXPECT_FALSE(label->objectName().isEmpty()) << label->text().toStdString();
        // A label without an object name could not have been named by the file, so each text label
        // must have one.
        EXPECT_TRUE(label->text().endsWith(u'*')) << label->objectName().toStdString();
    }
    EXPECT_EQ(labels, 3); // "Status:", "Current package:", "Total Packages:"
    // The window title comes from the same section and so carries the mark as well.
    EXPECT_EQ(app->ProgressForm().windowTitle(), "Down loading...*");
}

TEST_F(LanguageFileTest, MessageBoxCaptionsAndButtonsAndTheTitle)
{
    WriteLanguageFile("[Dialogs]\r\nWarning=Aviso\r\nError=Fallo\r\nYes=&Si\r\n"
                      "[MainForm]\r\nCaption=Gestor KV8\r\n");
    Start();
    EXPECT_EQ(DialogCaption(TMsgDlgType::Warning), "Aviso");
    // A key missing from [Dialogs] keeps the built-in caption.
    EXPECT_EQ(DialogCaption(TMsgDlgType::Information), "Information");
    EXPECT_EQ(DialogButtonText(mbYes), "&Si");
    EXPECT_EQ(DialogButtonText(mbNo), ""); // the toolkit's own, in the desktop's language

    // Marking the table as modified makes New ask first, in a warning box; the scripted Cancel
    // answers it.
    Main().PLUTable().TableModified = true;
    dialogs.BoxAnswers = {TModalResult::Cancel};
    Action("NewItem")->trigger();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Caption, "Aviso");

    // The title is built from the caption the file gave, also after the file is applied again.
    dialogs.FileAnswers = {Path(QStringLiteral("a.SLX"))};
    Action("SaveasItem")->trigger();
    // The title is the file's caption followed by " - [" and the saved path, then "]".
    EXPECT_EQ(Main().windowTitle(), "Gestor KV8 - [" + Path(QStringLiteral("a.SLX")) + "]");
    Action("EnglishItem")->trigger();
    EXPECT_EQ(Main().windowTitle(), "Gestor KV8 - [" + Path(QStringLiteral("a.SLX")) + "]");
}

TEST(QtDialogsTest, FilterShowsItsPatternOnce)
{
    // A pattern already inside the name in parentheses is not shown twice; each name|pattern pair
    // becomes one filter, and ';' becomes a space.
    EXPECT_EQ(TQtDialogs::NameFilters(QStringLiteral("PLU files(*.SLX)|*.SLX")), QStringList{"PLU files (*.SLX)"});
    EXPECT_EQ(TQtDialogs::NameFilters(QStringLiteral("Text|*.txt;*.TXT|All|*")),
              QStringList({"Text (*.txt *.TXT)", "All (*)"}));
}

} // namespace
