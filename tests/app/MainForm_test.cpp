// The main window: first start, port and speed choice, open and close against the simulator,
// the settings error box, and the shortcuts of hidden and shared menu items.
#include "AppFixture.h"
#include "app/CommandState.h"
#include "app/PLUGrid.h"
#include "app/ShortcutRouter.h"
#include "link/SLXBusComm.h"
#include "platform/IniFile.h"
#include "plu/PLUTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Uses the fixture's main window and scripted dialogs. The helpers read back command states and
// SLX.CFG.
class MainFormTest : public TAppFixture {
protected:
    /// Names of the port commands that are enabled.
    QStringList EnabledPortCommands()
    {
        // Lists names in the fixed order below, so comparisons also check that order.
        QStringList enabled;
        for (const char *name :
             {"ToolbarButton972", "ToolbarButton973", "DownloadBtn", "UploadBtn", "DownloadItem",
              "UploadItem", "SaleReportItem", "GetAllValueItem", "HeadMessageItem"})
            if (CommandEnabled(Action(name)))
                enabled << QString::fromLatin1(name);
        return enabled;
    }
    QString IniValue(const char *key)
    {
        // The default "-" tells a missing key apart from an empty one.
        return TIniFile(Path(QStringLiteral("SLX.CFG")))
            .ReadString(QStringLiteral("COMM"), QString::fromLatin1(key), QStringLiteral("-"));
    }
};

TEST_F(MainFormTest, FirstStartInAnEmptyFolder)
{
    Start();
    // With no SLX.CFG, the port is COM2 at 9600.
    EXPECT_EQ(Button("CommBtn")->text(), "COM2");
    EXPECT_EQ(Button("BaudRateBtn")->text(), "9600bps");
    EXPECT_EQ(Main().SLXBusComm1().CommName(), "COM2");
    EXPECT_EQ(Main().SLXBusComm1().BaudRate(), 9600u);
    // The header line in GBK: 重量 TAB 单重 TAB 数量 CR LF.
    EXPECT_EQ(ReadFile(QStringLiteral("Record.txt")),
              QByteArray("\xD6\xD8\xC1\xBF\t\xB5\xA5\xD6\xD8\t\xCA\xFD\xC1\xBF\r\n"));
    // Start creates only Record.txt. SLX.CFG and config.ini are not written until a setting
    // changes.
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{"Record.txt"});
    // Only the open command is enabled while the port is closed.
    EXPECT_EQ(EnabledPortCommands(), QStringList{"ToolbarButton972"});
    EXPECT_EQ(Main().windowTitle(), "KV8 Manager");
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(MainFormTest, StartReadsExistingSettingsAndLeavesRecordFileUntouched)
{
    // The section and key are in lower case here, yet they are still read, so lookups ignore case.
    WriteFile(QStringLiteral("SLX.CFG"), "[comm]\r\nport=7\r\nBaudRate=2400\r\n");
    WriteFile(QStringLiteral("config.ini"), "[default]\r\nprice decimal=1\r\n");
    WriteFile(QStringLiteral("Record.txt"), "kept\r\n");
    Start();
    EXPECT_EQ(Button("CommBtn")->text(), "COM7");
    EXPECT_EQ(Button("BaudRateBtn")->text(), "2400bps");
    EXPECT_EQ(Main().SLXBusComm1().BaudRate(), 2400u);
    EXPECT_EQ(ReadFile(QStringLiteral("Record.txt")), "kept\r\n");
    // Price decimal 1 from config.ini changes the empty price format.
    EXPECT_EQ(Main().PLUTable().Cell(1, 1), "0.0"); // "%.1f" from price decimal 1
}

TEST_F(MainFormTest, PortAndSpeedChoicesAreWrittenAtOnce)
{
    Start();
    // Each choice writes SLX.CFG at once, without an explicit save.
    Action("COM5Item")->trigger();
    EXPECT_EQ(IniValue("Port"), "5");
    EXPECT_EQ(Button("CommBtn")->text(), "COM5");
    EXPECT_EQ(Main().SLXBusComm1().CommName(), "COM5");
    Action("Baud2400Item")->trigger();
    EXPECT_EQ(IniValue("BaudRate"), "2400");
    // Writing BaudRate keeps the Port written just before.
    EXPECT_EQ(IniValue("Port"), "5");
    EXPECT_EQ(Button("BaudRateBtn")->text(), "2400bps");
    EXPECT_EQ(Main().SLXBusComm1().BaudRate(), 2400u);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(MainFormTest, UnwritableSettingsShowTheErrorAndKeepCaptions)
{
    // A folder named SLX.CFG makes every write fail. Each choice shows the error once and leaves
    // the captions and the comm settings at their old values.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("SLX.CFG")));
    Start();
    Action("COM5Item")->trigger();
    Action("Baud2400Item")->trigger();
    const QString expected = QStringLiteral("Unable to write to ") + Path(QStringLiteral("SLX.CFG"));
    EXPECT_EQ(dialogs.BoxTexts(), QStringList({expected, expected}));
    EXPECT_EQ(dialogs.Boxes.at(0).Type, TMsgDlgType::Error);
    EXPECT_EQ(Button("CommBtn")->text(), "COM2");
    EXPECT_EQ(Button("BaudRateBtn")->text(), "9600bps");
    EXPECT_EQ(Main().SLXBusComm1().CommName(), "COM2");
    EXPECT_EQ(Main().SLXBusComm1().BaudRate(), 9600u);
}

TEST_F(MainFormTest, RecordFileThatCannotBeCreatedIsReportedAndTheWindowStillComesUp)
{
    // Builds the application directly instead of through Start, so that ProgramDir can point at a
    // folder that does not exist, where Record.txt cannot be created.
    TStartupOptions options;
    options.ProgramDir = dir.path() + QStringLiteral("/missing/");
    app = std::make_unique<TKV8Application>(options);
    Main().show();
    // The failure gives exactly one box, yet the window is still shown and the commands stay in
    // the closed-port state.
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Text,
              "Cannot create " + dir.path() + "/missing/Record.txt: File not found");
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(EnabledPortCommands(), QStringList{"ToolbarButton972"});
}

TEST_F(MainFormTest, OpenAndCloseAgainstTheSimulator)
{
    Start(/*demo=*/true);
    Action("ToolbarButton972")->trigger();
    ASSERT_TRUE(dialogs.Boxes.empty()) << dialogs.BoxTexts().join(u'\n').toStdString();
    // Once open, every port command except the open one is enabled.
    EXPECT_TRUE(Main().SLXBusComm1().isActive());
    EXPECT_EQ(EnabledPortCommands(),
              QStringList({"ToolbarButton973", "DownloadBtn", "UploadBtn", "DownloadItem", "UploadItem",
                           "SaleReportItem", "GetAllValueItem", "HeadMessageItem"}));
    // A new port name is saved and shown at once; the open port keeps its device.
    Action("COM5Item")->trigger();
    EXPECT_EQ(Button("CommBtn")->text(), "COM5");
    EXPECT_TRUE(Main().SLXBusComm1().isActive());

    Action("ToolbarButton973")->trigger();
    EXPECT_FALSE(Main().SLXBusComm1().isActive());
    EXPECT_EQ(EnabledPortCommands(), QStringList{"ToolbarButton972"});
    // Closing the port writes DEBUG.LOG into the program folder.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("DEBUG.LOG"))));
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(MainFormTest, PortThatCannotOpenShowsTheErrorAndStaysClosed)
{
    // COM3 maps to a path that cannot be opened. Only the error type and a non-empty text are
    // checked.
    WriteFile(QStringLiteral("SLX.CFG"), "[COMM]\r\nPort=3\r\n[Devices]\r\nCOM3=/nonexistent/tty\r\n");
    Start();
    Action("ToolbarButton972")->trigger();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Type, TMsgDlgType::Error);
    EXPECT_FALSE(dialogs.Boxes.at(0).Text.isEmpty());
    EXPECT_FALSE(Main().SLXBusComm1().isActive());
    EXPECT_EQ(EnabledPortCommands(), QStringList{"ToolbarButton972"});
}

TEST_F(MainFormTest, LogThatCannotBeWrittenStillLeavesTheClosedState)
{
    Start(/*demo=*/true);
    Action("ToolbarButton972")->trigger();
    // The folder named DEBUG.LOG is created after opening, so only the log write at close fails.
    // The port still ends up closed.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DEBUG.LOG")));
    Action("ToolbarButton973")->trigger();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Text, "Cannot write " + Path("DEBUG.LOG") + ": File access denied");
    EXPECT_FALSE(Main().SLXBusComm1().isActive());
    EXPECT_EQ(EnabledPortCommands(), QStringList{"ToolbarButton972"});
}

TEST_F(MainFormTest, FirstShowingHidesAndRenamesCommands)
{
    Start();
    // The first showing hides these items, leaves HeadMessageItem and N3 visible, and shows only
    // the two-decimal price item, under a new caption.
    EXPECT_FALSE(Action("SaleReportItem")->isVisible());
    EXPECT_FALSE(Action("GetAllValueItem")->isVisible());
    EXPECT_FALSE(Action("PrintKeySheetItem")->isVisible());
    EXPECT_FALSE(Action("KV8Param1")->isVisible());
    EXPECT_TRUE(Action("HeadMessageItem")->isVisible());
    EXPECT_TRUE(Action("N3")->isVisible());
    EXPECT_FALSE(Action("Language1")->isVisible());
    for (const char *hidden :
         {"Pricedecimal11", "Pricedecimal01", "Pricedecimal2No1", "Pricedecimal3NO1", "Pricedecimal3Yes1"})
        EXPECT_FALSE(Action(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(Action("Pricedecimal21")->isVisible());
    EXPECT_EQ(Action("Pricedecimal21")->text(), "Price decimal (2)");
    EXPECT_FALSE(Main().findChild<QWidget *>(QStringLiteral("RightPanel"))->isVisible());
    // The unit menu has exactly two entries, kg and Pzs.
    EXPECT_EQ(Main().findChild<QMenu *>(QStringLiteral("UnitMenu"))->actions().size(), 2);
}

TEST_F(MainFormTest, UnitMenuSetsEveryRow)
{
    Start();
    // The second unit menu entry sets unit 1 on every row. Rows 1, 35 and 70 sample the start, the
    // middle and the end of the 70 rows.
    Main().findChild<QMenu *>(QStringLiteral("UnitMenu"))->actions().at(1)->trigger();
    for (int row : {1, 35, 70}) {
        EXPECT_EQ(Main().PLUTable().UnitIndex(row), 1);
        EXPECT_EQ(Main().PLUTable().Cell(3, row), "Pzs");
    }
}

// Keys go through Qt's shortcut handling as typed, so the window must be the active one.
class ShortcutTest : public MainFormTest {
protected:
    // Starts the demo and waits until the window is active, because key clicks reach shortcuts
    // only in the active window.
    void SetUp() override
    {
        Start(/*demo=*/true);
        QApplication::setActiveWindow(&Main());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }
};

TEST_F(ShortcutTest, F8RunsUploadNeverGetAllValue)
{
    QSignalSpy upload(Action("UploadItem"), &QAction::triggered);
    QSignalSpy allValue(Action("GetAllValueItem"), &QAction::triggered);
    // Nothing fires while the port is closed, since UploadItem is disabled then.
    QTest::keyClick(&Main(), Qt::Key_F8);
    EXPECT_EQ(upload.count(), 0); // port closed: disabled
    Action("ToolbarButton972")->trigger();
    QTest::keyClick(&Main(), Qt::Key_F8);
    EXPECT_EQ(upload.count(), 1);
    // The spy on GetAllValueItem shows F8 reaches only UploadItem, even with the port open.
    EXPECT_EQ(allValue.count(), 0);
}

TEST_F(ShortcutTest, F7RunsTheHiddenSaleReportOnlyWhileThePortIsOpen)
{
    QSignalSpy saleReport(Action("SaleReportItem"), &QAction::triggered);
    ASSERT_FALSE(Action("SaleReportItem")->isVisible());
    // SaleReportItem stays hidden, yet F7 runs it once the port is open.
    QTest::keyClick(&Main(), Qt::Key_F7);
    EXPECT_EQ(saleReport.count(), 0);
    Action("ToolbarButton972")->trigger();
    QTest::keyClick(&Main(), Qt::Key_F7);
    EXPECT_EQ(saleReport.count(), 1);
}

TEST_F(ShortcutTest, MenuShortcutsReachTheirItems)
{
    QSignalSpy open(Action("OpenItem"), &QAction::triggered);
    QSignalSpy save(Action("SaveItem"), &QAction::triggered);
    // F3 and Ctrl+S reach Open and Save with the port closed.
    QTest::keyClick(&Main(), Qt::Key_F3);
    QTest::keyClick(&Main(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(open.count(), 1);
    EXPECT_EQ(save.count(), 1);
}

TEST_F(ShortcutTest, CtrlAltF5OnTheGridShowsSystemOption)
{
    QWidget *grid = Main().StringGrid1();
    grid->setFocus();
    // Ctrl+F5 alone and Alt+F5 alone do nothing. Only Ctrl+Alt+F5 on the grid shows KV8Param1 and
    // N4.
    QTest::keyClick(grid, Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_F5, Qt::AltModifier);
    EXPECT_FALSE(Action("KV8Param1")->isVisible());
    QTest::keyClick(grid, Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(Action("KV8Param1")->isVisible());
    EXPECT_TRUE(Action("N4")->isVisible());
}

// The X server takes Ctrl+Alt+F5 for itself; Ctrl+Shift+F5 reaches the program.
TEST_F(ShortcutTest, CtrlShiftF5OnTheGridAlsoShowsSystemOption)
{
    QWidget *grid = Main().StringGrid1();
    grid->setFocus();
    // Shift+F5 and Ctrl+Alt+Shift+F5 do nothing. Ctrl+Shift+F5 shows the same items, and
    // SaleReportItem stays hidden.
    QTest::keyClick(grid, Qt::Key_F5, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Action("KV8Param1")->isVisible());
    QTest::keyClick(grid, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Action("KV8Param1")->isVisible());
    EXPECT_TRUE(Action("N4")->isVisible());
    EXPECT_FALSE(Action("SaleReportItem")->isVisible());
}

} // namespace
