// The live-value panel of the main window: sale report rows and day file lines, live readings
// in Memo2, and a day file that cannot be written.
#include "AppFixture.h"
#include "app/ProgressForm.h"
#include "link/SLXBusComm.h"
#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDir>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

namespace {

namespace Map = ScaleMemoryMap;

class LivePanelTest : public TAppFixture {
protected:
    void SetUp() override
    {
        // Demo mode is what gives app->Simulator() a simulator to poke.
        Start(/*demo=*/true);
        Action("ToolbarButton972")->trigger();
        // The arguments are the amount, the unit price and the weight, as the expected rows show:
        // 12345, 1234 and 1000 become "123.45", "12.34" and "1.000kg".
        HoldSale(ScaleSimulator::SaleBlockBytes(12345, 1234, 1000), 0);
    }

    void HoldSale(const QByteArray &block, std::uint8_t unitByte)
    {
        // The block is written at both the RAM and the EEPROM place the map gives for the sale
        // block.
        app->Simulator()->PokeBlock(Map::SaleBlock.Ram, Map::SaleBlock.Eeprom, block);
        app->Simulator()->Poke(Map::WeighingUnit.Ram, Map::WeighingUnit.Eeprom, unitByte);
    }

    QTableView *Grid() { return Main().findChild<QTableView *>(QStringLiteral("StringGrid2")); }
    QPlainTextEdit *Memo() { return Main().findChild<QPlainTextEdit *>(QStringLiteral("Memo2")); }
    QWidget *Panel() { return Main().findChild<QWidget *>(QStringLiteral("RightPanel")); }

    QStringList Row(int row)
    {
        QAbstractItemModel *model = Grid()->model();
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    // The name is today's date as eight digits followed by .TXT.
    QString DayFileName() const { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + ".TXT"; }
};

TEST_F(LivePanelTest, TwoReportsGiveTwoRowsAndTwoDayFileLines)
{
    // The panel stays hidden until the first report.
    ASSERT_FALSE(Panel()->isVisible());

    Action("SaleReportItem")->trigger();
    // Unit byte 3 turns the same weight of 1000 into "1000g" instead of "1.000kg".
    HoldSale(ScaleSimulator::SaleBlockBytes(12345, 1234, 1000), 3);
    Action("SaleReportItem")->trigger();

    EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.BoxTexts().join(u'|').toStdString();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(Grid()->isVisible());
    ASSERT_EQ(Grid()->model()->rowCount(), 3);
    EXPECT_EQ(Row(0), (QStringList{"12.34", "1.000kg", "123.45"}));
    EXPECT_EQ(Row(1), (QStringList{"12.34", "1000g", "123.45"}));
    EXPECT_EQ(Row(2), (QStringList{"", "", ""})); // one empty row always last
    // Each report appends one tab-separated line ending in CRLF.
    EXPECT_EQ(ReadFile(DayFileName()), QByteArray("12.34\t1.000kg\t123.45\r\n12.34\t1000g\t123.45\r\n"));
    EXPECT_TRUE(Main().isEnabled());
}

TEST_F(LivePanelTest, ADayFileThatCannotBeWrittenIsNamedAndTheRowStays)
{
    // A folder at the day file's path makes writing the file fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(DayFileName())); // a folder where the file should be

    Action("SaleReportItem")->trigger();

    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Type, TMsgDlgType::Error);
    // The error names the full path, and the report row is still added.
    EXPECT_EQ(dialogs.Boxes.at(0).Text, Path(DayFileName()) + ": File access denied");
    EXPECT_EQ(Row(0), (QStringList{"12.34", "1.000kg", "123.45"}));
}

TEST_F(LivePanelTest, AFailedReportAddsNoRow)
{
    // The simulator stops answering, and the short retry settings make the failure arrive quickly.
    app->Simulator()->StopAnsweringAfter(2);
    Main().SLXBusComm1().RetryInterval = 50;
    Main().SLXBusComm1().RetryCount = 1;
    // The progress dialog waits for "&OK": press it as soon as the error shows.
    QTimer okPresser;
    // The timer fires while the trigger below waits for the progress dialog, and presses OK once
    // the error is shown.
    QObject::connect(&okPresser, &QTimer::timeout, [this] {
        if (app->ProgressForm().ProgressState() == TProgressState::ErrorShown)
            app->ProgressForm().OKBtnClick();
    });
    okPresser.start(10);
    Action("SaleReportItem")->trigger();

    EXPECT_EQ(app->ProgressForm().ProgressState(), TProgressState::Closed);
    // Only the trailing empty row remains, and no day file is created.
    EXPECT_EQ(Grid()->model()->rowCount(), 1);
    EXPECT_FALSE(QFile::exists(Path(DayFileName())));
}

TEST_F(LivePanelTest, LiveReadingsAndStatesGoToMemo2AndNewClearsIt)
{
    app->Simulator()->SetLiveFrame(ScaleSimulator::ReadingText(-1250, 1240, 1550));
    Action("GetAllValueItem")->trigger();
    app->Simulator()->SetLiveFrame(ScaleSimulator::StateText('S'));
    Action("GetAllValueItem")->trigger();

    EXPECT_TRUE(Panel()->isVisible());
    // The reading -1250, 1240, 1550 becomes "-1.250kg;12.40;15.50", state 'S' becomes the overflow
    // text, and successive entries are separated by newlines.
    EXPECT_EQ(Memo()->toPlainText(), "-1.250kg;12.40;15.50\nscale indication is in overflow");

    Action("NewItem")->trigger();
    // New empties Memo2.
    EXPECT_TRUE(Memo()->toPlainText().isEmpty());
}

TEST_F(LivePanelTest, PanelShowsReportRowsAndAReadingTogether)
{
    Action("SaleReportItem")->trigger();
    HoldSale(ScaleSimulator::SaleBlockBytes(3100, 1240, 2500), 0);
    Action("SaleReportItem")->trigger();
    Action("GetAllValueItem")->trigger();

    EXPECT_EQ(Row(1), (QStringList{"12.40", "2.500kg", "31.00"}));
    // No live frame is set in this test, so the reading comes from the simulator's own frame.
    EXPECT_EQ(Memo()->toPlainText(), "1.250kg;12.40;15.50");
    EXPECT_TRUE(Memo()->isVisible());
    // With report rows and a reading both present, the panel has a width greater than zero.
    EXPECT_GT(Panel()->width(), 0);
    // Run under xvfb-run with QT_QPA_PLATFORM=xcb and KV8_SCREENSHOT=out.png to look at it.
    const QString shot = qEnvironmentVariable("KV8_SCREENSHOT");
    if (!shot.isEmpty()) {
        EXPECT_TRUE(Main().grab().save(shot));
    }
}

} // namespace
