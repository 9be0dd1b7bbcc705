// The parameter editor's and the head message window's transfers through the progress dialog,
// against the demo's simulated scale.

#include "AppFixture.h"
#include "app/HeadMessageForm.h"
#include "app/ParaForm.h"
#include "link/SLXBusComm.h"
#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

namespace Map = ScaleMemoryMap;

// Each test copies in the shipped KV8Ram.ini, starts the application in demo mode against the
// simulated scale, and triggers ToolbarButton972.
class ParameterWindowsTest : public TAppFixture {
protected:
    void SetUp() override
    {
        // KV8_SOURCE_DIR is fixed at compile time, and failing to open the shipped file stops the
        // test in SetUp.
        QFile shipped(QStringLiteral(KV8_SOURCE_DIR "/data/KV8Ram.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        WriteFile(QStringLiteral("KV8Ram.ini"), shipped.readAll());
        Start(/*demo=*/true);
        Action("ToolbarButton972")->trigger();
    }

    template <class T> static T *Child(QWidget &window, const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    ScaleSimulator &Sim() { return *app->Simulator(); }
    // Reads Length bytes at the location's Ram and Eeprom values straight from the simulator,
    // without going through the application.
    QByteArray Peek(const Map::Location &where)
    {
        return Sim().PeekBlock(where.Ram, where.Eeprom, where.Length);
    }
};

TEST_F(ParameterWindowsTest, EditorDownloadsAndUploadsWithItsButtonsOffMeanwhile)
{
    TfrmPara &form = app->frmPara();
    form.show();
    QApplication::processEvents();
    Child<QCheckBox>(form, "Flag70")->setChecked(true);
    Child<QLineEdit>(form, "HeadMessageEdit")->setText(QStringLiteral("HI"));
    Child<QLineEdit>(form, "MachineNumberEdit")->setText(QStringLiteral("12345678"));
    bool enabledDuring = true;
    bool busyDuring = false;
    // The click below does not return until the transfer ends, so this zero-delay timer fires
    // inside the download's wait and records the button and link state mid-transfer.
    QTimer::singleShot(0, &form, [&] {
        enabledDuring = Child<QPushButton>(form, "UploadBtn")->isEnabled();
        busyDuring = Main().SLXBusComm1().Busy();
        // Afterwards there is only one "Download Parameter OK!" box, which shows this nested
        // upload produced no message of its own.
        form.UploadBtnClick(); // a second transfer while one waits is refused
    });
    Child<QPushButton>(form, "DownLoadBtn")->click();
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(busyDuring);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"Download Parameter OK!"});
    EXPECT_TRUE(Child<QPushButton>(form, "UploadBtn")->isEnabled());
    // With Flag70 checked, parameter byte 8 holds 0x01.
    EXPECT_EQ(Peek(Map::ParameterByte(8, false)), QByteArray::fromHex("01"));
    // 12345678 is 0x00BC614E, stored as four bytes with the most significant byte first.
    EXPECT_EQ(Peek(Map::MachineNumber), QByteArray::fromHex("00bc614e"));
    EXPECT_EQ(Peek(Map::HeadMessageChar(1)), "H");

    // Changing the scale directly proves the upload really reads it back: four 0xff bytes return
    // as the signed value -1.
    Sim().PokeBlock(Map::MachineNumber.Ram, Map::MachineNumber.Eeprom, QByteArray::fromHex("ffffffff"));
    // 0x02 moves the set bit from Flag70's place to Flag71's.
    Sim().Poke(Map::ParameterRam, Map::ParameterByte(8, false).Eeprom, 0x02);
    Child<QPushButton>(form, "UploadBtn")->click();
    EXPECT_EQ(dialogs.BoxTexts(), (QStringList{"Download Parameter OK!", "Upload Parameter OK!"}));
    EXPECT_EQ(Child<QLineEdit>(form, "MachineNumberEdit")->text(), "-1");
    EXPECT_FALSE(Child<QCheckBox>(form, "Flag70")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(form, "Flag71")->isChecked());
    // The head message still reads "HI" because the earlier download left it in the scale.
    EXPECT_EQ(Child<QLineEdit>(form, "HeadMessageEdit")->text(), "HI");
    // The main window is enabled again once the progress dialog closes.
    EXPECT_TRUE(Main().isEnabled());
}

TEST_F(ParameterWindowsTest, PrintingWithoutAHeadMessageAsksForOne)
{
    // Both windows follow the same rule: with HeadMessageEdit empty, a download sends no frame and
    // asks for a head message.
    for (QWidget *window : std::initializer_list<QWidget *>{&app->frmPara(), &app->frmHeadMessage()}) {
        window->show();
        QApplication::processEvents();
        // Clearing the frame log first means the emptiness check covers only this click.
        Sim().ClearFrames();
        Child<QPushButton>(*window, "DownLoadBtn")->click();
        EXPECT_TRUE(Sim().Frames().empty());
    }
    EXPECT_EQ(dialogs.BoxTexts(),
              (QStringList{QStringLiteral("请设置头信息"), QStringLiteral("请设置头信息")}));
}

TEST_F(ParameterWindowsTest, HeadMessageWindowRoundTripsAChineseText)
{
    TfrmHeadMessage &form = app->frmHeadMessage();
    EXPECT_EQ(form.windowTitle(), "HeadMessage");
    EXPECT_EQ(form.size(), QSize(525, 129));
    EXPECT_TRUE(Child<QCheckBox>(form, "PrintCheckBox")->isChecked());
    EXPECT_EQ(Child<QCheckBox>(form, "PrintCheckBox")->text(), "Print HeadMessage");
    form.show();
    QApplication::processEvents();
    auto *edit = Child<QLineEdit>(form, "HeadMessageEdit");
    // Four Chinese characters take eight bytes, so position 9 holds the terminating 0 and position
    // 1 holds the first character's first byte, 0xBB.
    edit->setText(QStringLiteral("欢迎光临"));
    Child<QPushButton>(form, "DownLoadBtn")->click();
    EXPECT_EQ(Peek(Map::HeadMessageChar(1)), QByteArray::fromHex("bb"));
    EXPECT_EQ(Peek(Map::HeadMessageChar(9)), QByteArray::fromHex("00"));

    // The upload overwrites these local edits and the unchecked print box with the text and flag
    // stored in the scale.
    edit->setText(QStringLiteral("other"));
    Child<QCheckBox>(form, "PrintCheckBox")->setChecked(false);
    Child<QPushButton>(form, "UploadBtn")->click();
    EXPECT_TRUE(Child<QCheckBox>(form, "PrintCheckBox")->isChecked());
    EXPECT_EQ(edit->text(), QStringLiteral("欢迎光临"));
    EXPECT_EQ(dialogs.BoxTexts(), (QStringList{"Download Parameter OK!", "Upload Parameter OK!"}));

    // Printing off: one 0 at the flag, the text stays in the window.
    Child<QCheckBox>(form, "PrintCheckBox")->setChecked(false);
    Child<QPushButton>(form, "DownLoadBtn")->click();
    // With printing off, only the flag is written as 0, and the window's text is not cleared.
    EXPECT_EQ(Peek(Map::HeadMessageFlag), QByteArray::fromHex("00"));
    EXPECT_EQ(edit->text(), QStringLiteral("欢迎光临"));
}

} // namespace
