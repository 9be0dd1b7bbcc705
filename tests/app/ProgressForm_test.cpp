// The progress dialog: showing, normal and error statuses, package numbers, acknowledging an
// error, and Cancel ending a link wait in progress.
#include "ScriptedDialogs.h"
#include "app/ProgressForm.h"
#include "link/MessageTable.h"
#include "link/SLXBusComm.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The form is built over a plain main window and a link that only the last test opens; the
// scripted dialogs count its beeps.
class ProgressFormTest : public ::testing::Test {
protected:
    // Members are constructed in declaration order, so the dialogs are installed and the main
    // window and link exist before the form takes pointers to them; the form is destroyed first.
    ProgressFormTest() : form(&mainWindow, &link) { mainWindow.show(); }

    QLabel *Label(const char *name) { return form.findChild<QLabel *>(QString::fromLatin1(name)); }
    QPushButton *OK() { return form.findChild<QPushButton *>(QStringLiteral("OKBtn")); }
    QPushButton *Cancel() { return form.findChild<QPushButton *>(QStringLiteral("CancelBtn")); }
    QProgressBar *Bar() { return form.findChild<QProgressBar *>(); }
    // The status colour is read from the Window role of the label's palette.
    QColor StatusColour() { return Label("StatusLabel")->palette().color(QPalette::Window); }

    TScriptedDialogs dialogs;
    QWidget mainWindow;
    TSLXBusComm link;
    TProgressForm form;
};

TEST_F(ProgressFormTest, ShowDisablesTheMainWindowUntilClosed)
{
    form.Show();
    EXPECT_TRUE(form.isVisible());
    // Show disables the main window, so the progress dialog is the only usable window until it
    // closes.
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(form.ProgressState(), TProgressState::Running);
    EXPECT_EQ(Label("CurrentLabel")->text(), "0");
    EXPECT_EQ(Label("TotalLabel")->text(), "0");
    EXPECT_EQ(form.windowTitle(), "Down loading...");
    form.Close();
    // A second Close changes nothing, and Close alone does not move the state to Closed.
    form.Close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(form.ProgressState(), TProgressState::Running);
}

TEST_F(ProgressFormTest, NormalAndErrorStatuses)
{
    form.Show();
    form.SetStatus(QStringLiteral("Connect..."), false);
    EXPECT_EQ(Label("StatusLabel")->text(), "Connect...");
    EXPECT_EQ(form.windowTitle(), "Connect...");
    EXPECT_TRUE(Cancel()->isVisible());
    EXPECT_FALSE(OK()->isVisible());
    const QPoint cancelPlace = Cancel()->pos();

    form.SetStatus(QStringLiteral("Connect...Error!"), true);
    // Each error status beeps, so two errors give two beeps; the later one replaces the text and
    // the title.
    form.SetStatus(QStringLiteral("Disconnect...Error!"), true);
    EXPECT_EQ(form.ProgressState(), TProgressState::ErrorShown);
    EXPECT_EQ(Label("StatusLabel")->text(), "Disconnect...Error!");
    EXPECT_EQ(form.windowTitle(), "Disconnect...Error!");
    EXPECT_EQ(StatusColour(), QColor(Qt::red));
    EXPECT_EQ(dialogs.Beeps, 2);
    EXPECT_FALSE(Cancel()->isVisible());
    EXPECT_TRUE(OK()->isVisible());
    // OK takes Cancel's place, so only one button shows at a time.
    EXPECT_EQ(OK()->pos(), cancelPlace);

    // A new exchange starts with zeroed numbers; "&OK" keeps its place until the first status.
    form.Show();
    // Showing again zeroes the numbers but leaves OK visible; the first normal status brings back
    // Cancel and the normal colour and returns to Running.
    EXPECT_EQ(Label("CurrentLabel")->text(), "0");
    EXPECT_TRUE(OK()->isVisible());
    form.SetStatus(QStringLiteral("Connect..."), false);
    EXPECT_EQ(form.ProgressState(), TProgressState::Running);
    EXPECT_NE(StatusColour(), QColor(Qt::red));
    EXPECT_FALSE(OK()->isVisible());
    EXPECT_TRUE(Cancel()->isVisible());
    EXPECT_EQ(OK()->pos(), cancelPlace);
}

TEST_F(ProgressFormTest, PackageNumbersAndBar)
{
    form.Show();
    form.SetTotalPackages(70);
    form.SetCurrentPackage(12);
    EXPECT_EQ(Label("TotalLabel")->text(), "70");
    EXPECT_EQ(Label("CurrentLabel")->text(), "12");
    EXPECT_EQ(Bar()->maximum(), 70);
    EXPECT_EQ(Bar()->value(), 12);
    // A total of 0 resets both labels and the bar value, but the bar keeps its maximum of 70.
    form.SetTotalPackages(0); // total 0, the range stays as it was
    EXPECT_EQ(Label("TotalLabel")->text(), "0");
    EXPECT_EQ(Label("CurrentLabel")->text(), "0");
    EXPECT_EQ(Bar()->maximum(), 70);
    EXPECT_EQ(Bar()->value(), 0);
}

TEST_F(ProgressFormTest, ShowErrorAndWaitReturnsWhenOKIsPressed)
{
    form.Show();
    // The click is queued 20 ms ahead because ShowErrorAndWait blocks until OK is pressed.
    QTimer::singleShot(20, &form, [this] { QTest::mouseClick(OK(), Qt::LeftButton); });
    form.ShowErrorAndWait(QStringLiteral("Upload PLU...Error!"));
    EXPECT_EQ(form.ProgressState(), TProgressState::Closed);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    // Closed: later statuses are ignored.
    form.SetStatus(QStringLiteral("Disconnect..."), false);
    // After closing, the status keeps the error text, because the later SetStatus has no effect.
    EXPECT_EQ(Label("StatusLabel")->text(), "Upload PLU...Error!");
}

TEST_F(ProgressFormTest, KeysWorkOnlyForTheButtonOnShow)
{
    form.Show();
    form.SetStatus(QStringLiteral("Connect..."), false);
    // Return does nothing while Cancel is the button on show.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.ProgressState(), TProgressState::Running);
    form.SetStatus(QStringLiteral("Connect...Error!"), true);
    // Escape does nothing while OK is on show; only Return closes the error.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.ProgressState(), TProgressState::ErrorShown);
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.ProgressState(), TProgressState::Closed);
}

TEST_F(ProgressFormTest, CancelEndsTheLinkWaitAndTheErrorAfterItShowsNothing)
{
    ScaleSimulator simulator;
    // The simulator answers nothing, so with no retries and a 20000 retry interval the link would
    // wait the whole interval unless cancelled.
    simulator.StopAnsweringAfter(0);
    link.SetCommName(simulator.Start());
    link.RetryInterval = 20000;
    link.RetryCount = 0;
    link.SetPortOpen(true);

    form.Show();
    form.SetStatus(MsgText(Msg::Connect), false);
    // Cancel is clicked 50 ms into the wait.
    QTimer::singleShot(50, &form, [this] { QTest::mouseClick(Cancel(), Qt::LeftButton); });
    QElapsedTimer clock;
    clock.start();
    // Cancel makes SendCommand fail early, and an elapsed time below 10000 shows the wait did not
    // run its full interval.
    EXPECT_FALSE(link.SendCommand(0x44, 0, 0, 0));
    // After a cancel the error is not shown: there is no beep, the status keeps "Connect...", and
    // the call returns with the state Closed.
    form.ShowErrorAndWait(MsgText(Msg::ConnectError));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(form.ProgressState(), TProgressState::Closed);
    EXPECT_EQ(Label("StatusLabel")->text(), "Connect...");
    EXPECT_EQ(dialogs.Beeps, 0);
    EXPECT_TRUE(mainWindow.isEnabled());
}

} // namespace
