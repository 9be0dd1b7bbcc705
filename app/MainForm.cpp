/*
 * Builds the main window and runs its start-up. The price settings, the bus link, the PLU table
 * and the field codec are created before any layout step, because the grid is built on the table.
 * The Create methods then build the actions, menus, toolbar, client area and status bar. The
 * port-closed state is set, and Record.txt is created under the program folder. On first showing
 * the language file is applied and the start-up commands are hidden, both only once. Closing asks
 * about unsaved changes unless the window is disabled, and a key filter on the grid uncovers the
 * parameter editor.
 */
#include "app/MainForm.h"

#include "app/AboutBox.h"
#include "app/CommandState.h"
#include "app/GridTitles.h"
#include "app/HeadMessageForm.h"
#include "app/LanguageFile.h"
#include "app/PLUGrid.h"
#include "app/ParaForm.h"
#include "app/ProgressForm.h"
#include "app/RunCommand.h"
#include "app/ShortcutRouter.h"
#include "app/StatusClockBar.h"
#include "link/Arvelencode.h"
#include "link/CommDevices.h"
#include "link/SLXBusComm.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "plu/PLUTable.h"
#include "plu/PriceModes.h"
#include "plu/PriceOptions.h"
#include "plu/RecordFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>

// The language file path starts as the default for programDir. SetLanguageFilePath can replace it
// any time before first showing, because the file is first read then.
TMainForm::TMainForm(const QString &programDir, QWidget *parent)
    : QMainWindow(parent), programDir(programDir), languageFilePath(DefaultLanguageFilePath(programDir))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("KV8 Manager"));
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(12);
    setFont(formFont);
    resize(899, 486);

    // Price options first: the grid shows its zero prices in their format.
    PriceSettings::Instance().Init(programDir);
    // The link is parented to the window, so Qt deletes it with the window. Its log goes to the
    // program folder.
    link = new TSLXBusComm(this);
    link->setObjectName(QStringLiteral("SLXBusComm1"));
    link->LogDir = programDir;
    CommDevices::SetConfigDir(programDir);
    table = new TPLUTable(this);
    Arvelencode1 = std::make_unique<TArvelencode>();

    // The order matters. Actions come before the menus and toolbar that add them. The client area
    // comes before the header buttons and unit chooser, because both are handed to the grid it
    // creates.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateClientArea();
    CreateHeaderButtons();
    CreateUnitChooser();
    CreateStatusBar();
    SetPortState(true); // the layout's own state, also when the start-up below stops early
    // Built after CreateMenus so the router gets the finished menu bar.
    router = std::make_unique<TShortcutRouter>(this, menuBar());
    // Set to 500 ms but not started here; the destructor stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);

    ReadPortSettings();
    link->DebugLogEnabled = true;
    table->ClearTable();
    // A file error here is shown, and the window still comes up in the port-closed state the
    // layout already gives it.
    if (RunCommand([this] {
            NamingFile(QStringLiteral("Cannot create"), this->programDir + QStringLiteral("Record.txt"),
                       [this] { CreateRecordFile(this->programDir); });
        }))
        SetPortState(true);
}

// Stops the timer before Qt deletes the window's children.
TMainForm::~TMainForm()
{
    Timer1->stop();
}

// The cast holds because CreateStatusBar installs a TStatusClockBar. A false flag clears the note,
// and ShowTitle rebuilds the title with or without " (demo)".
void TMainForm::SetDemo(bool simulated)
{
    demo = simulated;
    static_cast<TStatusClockBar *>(statusBar())
        ->SetNote(simulated ? QStringLiteral("Demo: simulated scale") : QString());
    ShowTitle();
}

// Windows handed over after first showing only get their texts at the next language change.
void TMainForm::SetOtherWindows(const TOtherWindows &windows)
{
    others = windows;
}

QString TMainForm::SlxCfgPath() const
{
    return programDir + QStringLiteral("SLX.CFG");
}

// For example, SetPortState(false) disables OpenPort and enables ClosePort and the transfer and
// dialog commands. Toolbar buttons and menu items are separate actions, so both are listed.
void TMainForm::SetPortState(bool closed)
{
    SetCommandEnabled(ToolbarButton972, closed);
    for (QAction *command :
         {ToolbarButton973, UploadBtn, DownloadBtn, DownloadItem, SaleReportItem, GetAllValueItem,
          HeadMessageItem, UploadItem, VerifyItem, BackupItem, RestoreItem})
        SetCommandEnabled(command, !closed);
}

// The shownOnce flag keeps FormShow to the first showing; later hide/show cycles only run the base
// handler.
void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shownOnce)
        return;
    shownOnce = true;
    FormShow();
}

void TMainForm::FormShow()
{
    // Wrapped in RunCommand so a bad language file is reported and the rest of FormShow still
    // runs.
    RunCommand([this] { ApplyLanguageFile(); });
    FillUnitMenu();
    RightPanel->hide();
    StringGrid2->hide();
    HideStartupCommands();
}

// Item i stands for TPLUTable::UnitNames()[i]. It runs once, from FormShow, so the menu never gets
// duplicates.
void TMainForm::FillUnitMenu()
{
    const QStringList &names = TPLUTable::UnitNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction *item = UnitMenu->addAction(names.at(i));
        connect(item, &QAction::triggered, this, [this, i] { RunCommand([this, i] { UnitMenuClick(i); }); });
    }
}

void TMainForm::HideStartupCommands()
{
    SaleReportItem->setVisible(false);
    // Of the price-decimal items, only the one at index pmDecimal2Yes stays visible.
    for (QAction *item : std::as_const(priceDecimalItems))
        item->setVisible(item == priceDecimalItems.at(pmDecimal2Yes));
    priceDecimalItems.at(pmDecimal2Yes)->setText(QStringLiteral("Price decimal (2)"));
    PrintKeySheetItem->setVisible(false);
    GetAllValueItem->setVisible(false);
    N3->setVisible(true);
    HeadMessageItem->setVisible(true);
}

void TMainForm::ApplyLanguageFile()
{
    // This window plus each other window that has been handed over; null pointers are skipped.
    QList<QWidget *> windows{this};
    for (QWidget *w : std::initializer_list<QWidget *>{others.ProgressForm, others.AboutBox, others.frmPara,
                                                       others.frmHeadMessage})
        if (w != nullptr)
            windows << w;
    // The file replaces the caption, not the title built from it.
    setWindowTitle(caption);
    try {
        ApplyLanguageTexts(languageFilePath, windows);
    } catch (...) {
        ShowTitle();
        throw;
    }
    // Whatever the file wrote is read back as the new bare caption.
    caption = windowTitle();
    ShowTitle();
    // The titles may have been changed by the file. Index 3 is the unit column and 1 the price
    // column, the same as in CreateHeaderButtons.
    UnitHeaderBtn->setText(PLUGridTitles().at(3));
    PriceHeaderBtn->setText(PLUGridTitles().at(1));
    grid->viewport()->update();
    // Lets the repaint happen now rather than after the command returns.
    QCoreApplication::processEvents();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Disabled means an exchange with the scale is waiting on the link; closing now would pull
    // the window and the link out from under it.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // If FormCloseQuery throws, mayClose stays false and the window stays open.
    bool mayClose = false;
    RunCommand([this, &mayClose] { mayClose = FormCloseQuery(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only these three modifiers are compared, so keypad or meta flags don't block the match.
        // Ctrl+Alt+Shift+F5 does not match.
        const auto held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        // Ctrl+Alt+F5 is the hidden way to the parameter editor; nothing hides it again. Under X11
        // the server takes Ctrl+Alt+F5 to switch consoles, so Ctrl+Shift+F5 does the same.
        const bool chord = held == (Qt::ControlModifier | Qt::AltModifier) ||
                           held == (Qt::ControlModifier | Qt::ShiftModifier);
        if (key->key() == Qt::Key_F5 && chord) {
            N4->setVisible(true);
            KV8Param1->setVisible(true);
            // The key is consumed, so the grid never sees this F5.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
