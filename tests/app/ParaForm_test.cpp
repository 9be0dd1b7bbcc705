// The parameter editor window: its layout, the reload on every showing, the number and
// communication-mode rules as the operator meets them, and "Open" / "Save".

#include "ScriptedDialogs.h"
#include "app/LanguageFile.h"
#include "app/ParaForm.h"
#include "platform/GbkText.h"
#include "settings/ParameterFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using S = TSelection;
using N = TNumber;

// Each test gets a fresh form over an empty temporary directory, so config.ini exists only when a
// test writes it itself.
class ParaFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary directory could not be made, the test stops here before any form is
        // built.
        ASSERT_TRUE(dir.isValid());
        form = std::make_unique<TfrmPara>(dir.path() + u'/', nullptr, nullptr);
    }

    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void WriteText(const char *name, const QString &text) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text is encoded by GbkText::Encode rather than written as UTF-8, so the Chinese keys
        // and values reach the file in that encoding.
        file.write(GbkText::Encode(text));
    }
    template <class T> T *Find(const QString &name) const { return form->findChild<T *>(name); }
    void ShowForm()
    {
        form->show();
        // processEvents lets the events posted during the showing run before the checks that
        // follow.
        QApplication::processEvents();
    }
    void Type(const char *editName, const QString &text)
    {
        auto *edit = Find<QLineEdit>(QString::fromLatin1(editName));
        ASSERT_NE(edit, nullptr) << editName;
        edit->setText(text);
        // QLineEdit::setText never emits editingFinished, so the signal is raised by hand to stand
        // in for the focus leaving the field; the clamping and the derived fields respond to it.
        emit edit->editingFinished();
    }
    void Click(const char *button) { Find<QPushButton>(QString::fromLatin1(button))->click(); }

    // Members are built in declaration order and destroyed in reverse, so the dialogs are
    // installed before the form exists and are still installed while it is destroyed.
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    std::unique_ptr<TfrmPara> form;
};

TEST_F(ParaFormTest, LayoutAsTheOperatorSeesIt)
{
    ShowForm();
    EXPECT_EQ(form->windowTitle(), "KV8 PARA");
    EXPECT_EQ(form->size(), QSize(971, 590));
    auto *pages = Find<QTabWidget>("PageControl1");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "Basic Parameter");
    EXPECT_EQ(pages->tabText(1), "Basic Parameter");
    QStringList titles;
    for (const QGroupBox *group : form->findChildren<QGroupBox *>())
        titles << group->title();
    titles.sort();
    // The titles are sorted by code point: upper-case "Config..." precede lower-case "config...",
    // "Config10" and "Config16" precede "Config7", and the Chinese title comes last.
    EXPECT_EQ(titles,
              (QStringList{"Config10", "Config16", "Config7", "Config8", "Config9", "config1", "config2",
                           "config4", "config5", "config6", QStringLiteral("通讯模式设置的值")}));
    // The communication-mode flags sit in a hidden group and change only through
    // CommunicationModeBox, as the E3 test shows.
    EXPECT_TRUE(Find<QGroupBox>("CommModeGroup")->isHidden());
    EXPECT_EQ(Find<QCheckBox>("Flag17")->text(), QStringLiteral("禁止与外接设备通讯(波兰功能)"));
    EXPECT_EQ(Find<QCheckBox>("Flag157")->parentWidget()->objectName(), "CommModeGroup");
    EXPECT_EQ(Find<QCheckBox>("Flag153")->text(), "Reserve(bit3)");
    EXPECT_EQ(Find<QLabel>("BacklightMaxLabel")->text(), QStringLiteral("背光最高等级:"));
    EXPECT_EQ(Find<QLabel>("SleepTimeLabel")->text(), QStringLiteral("休眠时间"));
    EXPECT_EQ(Find<QLabel>("DivisionLabel")->text(), QStringLiteral("分度值:"));
    EXPECT_EQ(Find<QComboBox>("DivisionBox")->itemText(4), "E1=2,E2=5/E1=5,E2=10");
    for (const char *button : {"OpenBtn", "SaveBtn", "DownLoadBtn", "UploadBtn"})
        EXPECT_NE(Find<QPushButton>(QString::fromLatin1(button)), nullptr) << button;
    // Every check box, combo box, line edit and label must have an object name, because the
    // language file and these tests find controls by name.
    for (const QWidget *w : form->findChildren<QWidget *>()) {
        if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QComboBox *>(w) ||
            qobject_cast<const QLineEdit *>(w) || qobject_cast<const QLabel *>(w)) {
            EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        }
    }
}

TEST_F(ParaFormTest, LanguageFileRetitlesItsControls)
{
    // Keys take the form "<object name>.Caption" in the [frmPara] section, and plain Caption sets
    // the window title.
    WriteText("kv8manager.LNG", QStringLiteral("[frmPara]\r\nCaption=Parameters\r\nFlag03.Caption=UnionPay\r\n"
                                               "DivisionLabel.Caption=Division:\r\nOpenBtn.Caption=Load\r\n"));
    ApplyLanguageTexts(Path("kv8manager.LNG"), {form.get()});
    EXPECT_EQ(form->windowTitle(), "Parameters");
    EXPECT_EQ(Find<QCheckBox>("Flag03")->text(), "UnionPay");
    EXPECT_EQ(Find<QLabel>("DivisionLabel")->text(), "Division:");
    EXPECT_EQ(Find<QPushButton>("OpenBtn")->text(), "Load");
}

TEST_F(ParaFormTest, EveryShowingReloadsTheWorkingFile)
{
    WriteText("config.ini",
              QStringLiteral("[default]\r\nPrice Max=9\r\nFlag03=1\r\n背光时间=12\r\n机号=42\r\n"
                             "Flag157=1\r\nFlag156=1\r\nFlag151=1\r\n"));
    // Showing the form loads config.ini, and Flag157, Flag156 and Flag151 together display as
    // communication mode "P2".
    ShowForm();
    EXPECT_TRUE(Find<QCheckBox>("Flag03")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("BacklightTimeEdit")->text(), "12");
    EXPECT_EQ(Find<QLineEdit>("MachineNumberEdit")->text(), "42");
    EXPECT_EQ(Find<QComboBox>("CommunicationModeBox")->currentText(), "P2");
    // Changes not sent are gone after the next showing.
    Find<QCheckBox>("Flag04")->setChecked(true);
    Type("MachineNumberEdit", "7");
    form->hide();
    // The second showing reads config.ini again, which drops the unsent check on Flag04 and the
    // typed machine number 7.
    ShowForm();
    EXPECT_FALSE(Find<QCheckBox>("Flag04")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("MachineNumberEdit")->text(), "42");
}

TEST_F(ParaFormTest, NumbersAreClampedAndDeriveWhenTheFocusLeaves)
{
    ShowForm();
    Type("BacklightTimeEdit", "300");
    // 300 is out of range and is clamped to 200.
    EXPECT_EQ(Find<QLineEdit>("BacklightTimeEdit")->text(), "200");
    Type("SleepTimeEdit", "lots");
    // Text that is not a number becomes 4.
    EXPECT_EQ(Find<QLineEdit>("SleepTimeEdit")->text(), "4");
    Type("LowBatteryEdit", "255");
    // Finishing LowBatteryEdit at 255 fills in the alarm and shutdown voltages as 44 and 43.
    EXPECT_EQ(Find<QLineEdit>("AlarmVoltageEdit")->text(), "44");
    EXPECT_EQ(Find<QLineEdit>("ShutdownVoltageEdit")->text(), "43");
    Type("GravityCompensationEdit", "127");
    // 127 in the compensation field derives 65 for A and 64 for B.
    EXPECT_EQ(Find<QLineEdit>("GravityAEdit")->text(), "65");
    EXPECT_EQ(Find<QLineEdit>("GravityBEdit")->text(), "64");
    Type("GravityCompensationEdit", "-9999");
    // -9999 is clamped to -256, and GravityA then holds 255; its field is read-only, so it changes
    // only through derivation.
    EXPECT_EQ(Find<QLineEdit>("GravityCompensationEdit")->text(), "-256");
    EXPECT_EQ(form->Values().Number(N::GravityA), 255);
    EXPECT_TRUE(Find<QLineEdit>("GravityAEdit")->isReadOnly());
}

TEST_F(ParaFormTest, ChoosingACommunicationModeSetsTheHiddenFlags)
{
    ShowForm();
    auto *box = Find<QComboBox>("CommunicationModeBox");
    box->setCurrentIndex(box->findText("E3"));
    // setCurrentIndex alone does not emit activated, so the operator's choice is signalled by
    // hand.
    emit box->activated(box->currentIndex());
    const ParameterSettings values = form->Values();
    // E3 must turn on Flag(15,7), Flag(15,0), Flag(10,5) and Flag(10,4) and leave Flag(10,7) off.
    EXPECT_TRUE(values.Flag(15, 7));
    EXPECT_TRUE(values.Flag(15, 0));
    EXPECT_TRUE(values.Flag(10, 5));
    EXPECT_TRUE(values.Flag(10, 4));
    EXPECT_FALSE(values.Flag(10, 7));
}

TEST_F(ParaFormTest, HeadMessageFieldHoldsThirtyBytesOfWholeCharacters)
{
    ShowForm();
    auto *edit = Find<QLineEdit>("HeadMessageEdit");
    edit->setFocus();
    // The limit counts encoded bytes, not characters: 29 'a' use 29 of the 30 bytes.
    QTest::keyClicks(edit, QString(29, u'a'));
    QKeyEvent chinese(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("中"));
    QApplication::sendEvent(edit, &chinese);
    // "中" needs two bytes, and 29 + 2 = 31 exceeds 30, so the whole character is refused rather
    // than half of it stored.
    EXPECT_EQ(edit->text(), QString(29, u'a'));
    QTest::keyClicks(edit, QStringLiteral("b"));
    // A one-byte "b" fits exactly, since 29 + 1 = 30.
    EXPECT_EQ(edit->text(), QString(29, u'a') + u'b');
    edit->setText(QString(28, u'a'));
    QApplication::sendEvent(edit, &chinese);
    // With 28 bytes used, 28 + 2 = 30, so the Chinese character is accepted.
    EXPECT_EQ(edit->text(), QString(28, u'a') + QStringLiteral("中"));
}

TEST_F(ParaFormTest, OpenReadsAParameterFileAndRefusesOthersKeepingTheValues)
{
    ShowForm();
    Find<QCheckBox>("Flag05")->setChecked(true);
    WriteText("other.ini", QStringLiteral("[COMM]\r\nPort=3\r\n"));
    // These are two answers for two clicks: a file whose only section is [COMM], then a path that
    // does not exist.
    dialogs.FileAnswers = {Path("other.ini"), Path("missing.txt")};
    Click("OpenBtn");
    Click("OpenBtn");
    // Each refusal shows one box naming the chosen path, and the earlier check on Flag05 survives
    // both.
    ASSERT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_TRUE(dialogs.Boxes.at(0).Text.contains(Path("other.ini")));
    EXPECT_TRUE(dialogs.Boxes.at(1).Text.contains(Path("missing.txt")));
    EXPECT_TRUE(Find<QCheckBox>("Flag05")->isChecked());
    // Only the first dialog's filter is checked, and it uses a "description|pattern" form.
    EXPECT_EQ(dialogs.FileDialogs.at(0).Filter, "Text files(*.txt)|*.txt");

    // The section is spelled "[Default]" here and "[default]" in config.ini, and both files load.
    WriteText("set.txt", QStringLiteral("[Default]\r\n分度值=e=5\r\nFlag86=1\r\nConfig5=3\r\n"));
    dialogs.FileAnswers = {Path("set.txt")};
    Click("OpenBtn");
    // A successful load adds no box.
    EXPECT_EQ(dialogs.Boxes.size(), 2u);
    // A successful load replaces every value, so Flag05, which set.txt does not mention, ends
    // unchecked.
    EXPECT_FALSE(Find<QCheckBox>("Flag05")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("Flag86")->isChecked());
    // The stored "e=5" selects the list item "E=5".
    EXPECT_EQ(Find<QComboBox>("DivisionBox")->currentText(), "E=5");
    EXPECT_EQ(Find<QComboBox>("AntiWindBox")->currentText(), "0");
}

TEST_F(ParaFormTest, SaveWritesTheValuesAndReportsAFileItCannotWrite)
{
    ShowForm();
    Find<QCheckBox>("Flag86")->setChecked(true);
    dialogs.FileAnswers = {Path("saved.txt")};
    Click("SaveBtn");
    ParameterSettings read;
    // The saved file is read back with ParameterFile::Read, and Flag86 comes back as Flag(8, 6).
    ParameterFile::Read(Path("saved.txt"), read);
    EXPECT_TRUE(read.Flag(8, 6));
    EXPECT_FALSE(QFile::exists(Path("config.ini"))); // Save leaves the working file alone

    // A directory named blocked.txt cannot be opened as a file, which forces the write to fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.txt"));
    dialogs.FileAnswers = {Path("blocked.txt")};
    Click("SaveBtn");
    // The failure produces exactly one box: "Unable to write to " followed by the full path.
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{QStringLiteral("Unable to write to ") + Path("blocked.txt")});
}

} // namespace
