// The main window's layout: menus, toolbar, grids, header buttons, unit chooser, status bar.
#include "app/FixedGridView.h"
#include "app/GridTitles.h"
#include "app/LanguageFile.h"
#include "app/MainForm.h"
#include "app/PLUGrid.h"
#include "app/RunCommand.h"
#include "app/StatusClockBar.h"
#include "plu/PLUTable.h"
#include "plu/PriceModes.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

// Takes a member pointer, for example &TMainForm::SaveItemClick, and calls it as this->*handler
// inside RunCommand. An exception from any command therefore ends in the error box.
QAction *TMainForm::NewAction(const char *name, const QString &caption, THandler handler)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    return action;
}

// Named so it can be found and hidden like any action; CreateActions hides N3 and N4.
QAction *TMainForm::NewSeparator(const char *name)
{
    auto *separator = new QAction(this);
    separator->setObjectName(QString::fromLatin1(name));
    separator->setSeparator(true);
    return separator;
}

QMenu *TMainForm::NewMenu(const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, this);
    // The name goes on the menu's action, the entry shown in its parent, not on the menu widget.
    // OtherDeviceMenu has its widget named separately.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

void TMainForm::CreateActions()
{
    NewItem = NewAction("NewItem", QStringLiteral("&New"), &TMainForm::NewItemClick);
    OpenItem = NewAction("OpenItem", QStringLiteral("&Open..."), &TMainForm::OpenItemClick);
    OpenItem->setShortcut(Qt::Key_F3);
    SaveItem = NewAction("SaveItem", QStringLiteral("&Save"), &TMainForm::SaveItemClick);
    SaveItem->setShortcut(Qt::CTRL | Qt::Key_S);
    SaveasItem = NewAction("SaveasItem", QStringLiteral("Save &as..."), &TMainForm::SaveasItemClick);
    NCsv = NewSeparator("NCsv");
    ImportCsvItem =
        NewAction("ImportCsvItem", QStringLiteral("Import CSV..."), &TMainForm::ImportCsvItemClick);
    ExportCsvItem =
        NewAction("ExportCsvItem", QStringLiteral("Export CSV..."), &TMainForm::ExportCsvItemClick);
    N1 = NewSeparator("N1");
    PrintItem = NewAction("PrintItem", QStringLiteral("Print..."), &TMainForm::PrintItemClick);
    PrintKeySheetItem = NewAction("PrintKeySheetItem", QStringLiteral("&Print key sheet"),
                                  &TMainForm::PrintKeySheetItemClick);
    N2 = NewSeparator("N2");
    ExitItem = NewAction("ExitItem", QStringLiteral("E&xit"), &TMainForm::ExitItemClick);

    DownloadItem = NewAction("DownloadItem", QStringLiteral("&Download PLU"), &TMainForm::DownloadItemClick);
    DownloadItem->setShortcut(Qt::Key_F9);
    UploadItem = NewAction("UploadItem", QStringLiteral("&Upload PLU"), &TMainForm::UploadItemClick);
    UploadItem->setShortcut(Qt::Key_F8);
    VerifyItem = NewAction("VerifyItem", QStringLiteral("Verify PLU"), &TMainForm::VerifyItemClick);
    NBackup = NewSeparator("NBackup");
    BackupItem = NewAction("BackupItem", QStringLiteral("Backup scale..."), &TMainForm::BackupItemClick);
    RestoreItem = NewAction("RestoreItem", QStringLiteral("Restore scale..."), &TMainForm::RestoreItemClick);
    N3 = NewSeparator("N3");
    HeadMessageItem =
        NewAction("HeadMessageItem", QStringLiteral("HeadMessage"), &TMainForm::HeadMessageItemClick);
    N4 = NewSeparator("N4");
    KV8Param1 = NewAction("KV8Param1", QStringLiteral("System Option"), &TMainForm::KV8Param1Click);
    N5 = NewSeparator("N5");
    SaleReportItem =
        NewAction("SaleReportItem", QStringLiteral("&Sale report"), &TMainForm::SaleReportItemClick);
    SaleReportItem->setShortcut(Qt::Key_F7);
    GetAllValueItem =
        NewAction("GetAllValueItem", QStringLiteral("Get AllValue"), &TMainForm::GetAllValueItemClick);
    GetAllValueItem->setShortcut(Qt::Key_F8);
    SetActionHint(GetAllValueItem, QStringLiteral("Get AllValue"));
    // Shown when the window is first shown; the parameter editor only by its hidden key chord.
    for (QAction *hidden : {N3, HeadMessageItem, N4, KV8Param1})
        hidden->setVisible(false);

    // Built by hand rather than with NewAction, because each handler needs the clicked item.
    // Object names come from languageNames in the same order.
    ChineseItem = new QAction(QStringLiteral("Chinese"), this);
    EnglishItem = new QAction(QStringLiteral("English"), this);
    SpanishItem = new QAction(QStringLiteral("Spanish"), this);
    const char *languageNames[] = {"ChineseItem", "EnglishItem", "SpanishItem"};
    int i = 0;
    for (QAction *item : {ChineseItem, EnglishItem, SpanishItem}) {
        item->setObjectName(QString::fromLatin1(languageNames[i++]));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this, item] { RunCommand([this, item] { LanguageItemClick(item); }); });
    }
    // ContentsItem has no handler and stays hidden.
    ContentsItem = new QAction(QStringLiteral("&Contents"), this);
    ContentsItem->setObjectName(QStringLiteral("ContentsItem"));
    ContentsItem->setVisible(false);
    AboutItem = NewAction("AboutItem", QStringLiteral("&About..."), &TMainForm::AboutItemClick);
}

void TMainForm::CreateMenus()
{
    QMenu *fileMenu = NewMenu("File1", QStringLiteral("&File"));
    fileMenu->addActions({NewItem, OpenItem, SaveItem, SaveasItem, NCsv, ImportCsvItem, ExportCsvItem, N1,
                          PrintItem, PrintKeySheetItem, N2, ExitItem});
    QMenu *commMenu = NewMenu("Communication1", QStringLiteral("&Communication"));
    commMenu->addActions({DownloadItem, UploadItem, VerifyItem, NBackup, BackupItem, RestoreItem, N3,
                          HeadMessageItem, N4, KV8Param1, N5, SaleReportItem, GetAllValueItem});
    LanguageMenu = NewMenu("Language1", QStringLiteral("Language"));
    LanguageMenu->addActions({ChineseItem, EnglishItem, SpanishItem});
    // The menu is built, but its menu-bar entry is hidden.
    LanguageMenu->menuAction()->setVisible(false);
    QMenu *helpMenu = NewMenu("Help1", QStringLiteral("&Help"));
    helpMenu->addActions({ContentsItem, AboutItem});
    for (QMenu *menu : {fileMenu, commMenu, LanguageMenu, helpMenu})
        menuBar()->addMenu(menu);
}

QToolButton *TMainForm::NewDropDownButton(const char *name, QMenu *menu, int width)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setMenu(menu);
    // InstantPopup opens the menu on any click; the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedWidth(width);
    return button;
}

void TMainForm::CreateToolBar()
{
    // Toolbar buttons are separate actions with an empty caption and a style icon, using the same
    // handlers as the menu items.
    auto iconButton = [this](const char *name, QStyle::StandardPixmap pixmap, const QString &hint,
                             THandler handler) {
        QAction *action = NewAction(name, QString(), handler);
        action->setIcon(style()->standardIcon(pixmap));
        SetActionHint(action, hint);
        return action;
    };
    NewBtn = iconButton("NewBtn", QStyle::SP_FileIcon, QStringLiteral("New"), &TMainForm::NewItemClick);
    OpenBtn =
        iconButton("OpenBtn", QStyle::SP_DialogOpenButton, QStringLiteral("Open"), &TMainForm::OpenItemClick);
    SaveBtn =
        iconButton("SaveBtn", QStyle::SP_DialogSaveButton, QStringLiteral("Save"), &TMainForm::SaveItemClick);
    DownloadBtn = iconButton("DownloadBtn", QStyle::SP_ArrowDown, QStringLiteral("Download PLU"),
                             &TMainForm::DownloadItemClick);
    UploadBtn = iconButton("UploadBtn", QStyle::SP_ArrowUp, QStringLiteral("Upload PLU"),
                           &TMainForm::UploadItemClick);
    SaleBtn = iconButton("SaleBtn", QStyle::SP_FileDialogDetailedView, QStringLiteral("Sale report"),
                         &TMainForm::SaleReportItemClick);
    SaleBtn->setVisible(false);
    ExitBtn = iconButton("ExitBtn", QStyle::SP_DialogCloseButton, QStringLiteral("Exit"),
                         &TMainForm::ExitItemClick);
    // OpenPort and ClosePort start with no fixed state; SetPortState decides which one is enabled.
    ToolbarButton972 =
        NewAction("ToolbarButton972", QStringLiteral("OpenPort"), &TMainForm::ToolbarButton972Click);
    ToolbarButton973 =
        NewAction("ToolbarButton973", QStringLiteral("ClosePort"), &TMainForm::ToolbarButton973Click);

    ComMenu = new QMenu(this);
    ComMenu->setObjectName(QStringLiteral("ComMenu"));
    // Each item captures its own n. comItems index n-1 holds COMn.
    for (int n = 1; n <= 9; ++n) {
        QAction *item = ComMenu->addAction(QStringLiteral("COM%1").arg(n));
        item->setObjectName(QStringLiteral("COM%1Item").arg(n));
        connect(item, &QAction::triggered, this, [this, n] { RunCommand([this, n] { ComItemClick(n); }); });
        comItems << item;
    }
    ComMenu->addSeparator();
    OtherDeviceMenu = NewMenu("OtherDeviceItem", QStringLiteral("Other device..."));
    OtherDeviceMenu->setObjectName(QStringLiteral("OtherDeviceMenu"));
    ComMenu->addMenu(OtherDeviceMenu);
    // Devices come and go with their adapters: the menu shows what is there when it opens.
    connect(ComMenu, &QMenu::aboutToShow, this, [this] { RunCommand([this] { FillComMenu(); }); });
    BaudMenu = new QMenu(this);
    BaudMenu->setObjectName(QStringLiteral("BaudMenu"));
    // Only 2400 and 9600 are offered. Object names come out as Baud2400Item and Baud9600Item.
    for (int rate : {2400, 9600}) {
        QAction *item = BaudMenu->addAction(QStringLiteral("%1bps").arg(rate));
        item->setObjectName(QStringLiteral("Baud%1Item").arg(rate));
        connect(item, &QAction::triggered, this,
                [this, rate] { RunCommand([this, rate] { BaudItemClick(rate); }); });
    }
    CommBtn = NewDropDownButton("CommBtn", ComMenu, 60);
    BaudRateBtn = NewDropDownButton("BaudRateBtn", BaudMenu, 63);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(26);
    bar->setIconSize(QSize(16, 16));
    // With its toggle action hidden, not movable and the context menu off below, the toolbar
    // cannot be hidden or moved.
    bar->toggleViewAction()->setVisible(false);
    bar->addActions({NewBtn, OpenBtn, SaveBtn});
    bar->addSeparator();
    bar->addActions({DownloadBtn, UploadBtn, SaleBtn});
    bar->addWidget(CommBtn);
    bar->addWidget(BaudRateBtn);
    bar->addActions({ToolbarButton972, ToolbarButton973, ExitBtn});
    bar->addSeparator();
    addToolBar(Qt::TopToolBarArea, bar);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TMainForm::CreateClientArea()
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(10);
    // Neither panel can be dragged down to zero width.
    splitter->setChildrenCollapsible(false);

    LeftPanel = new QWidget(splitter);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    auto *leftLayout = new QVBoxLayout(LeftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    grid = new TPLUGrid(*table, LeftPanel);
    // Lets eventFilter see the grid's key presses for the F5 chord.
    grid->installEventFilter(this);
    leftLayout->addWidget(grid);
    splitter->addWidget(LeftPanel);
    CreateRightPanel(splitter);
    setCentralWidget(splitter);
}

void TMainForm::CreateRightPanel(QSplitter *splitter)
{
    RightPanel = new QWidget(splitter);
    RightPanel->setObjectName(QStringLiteral("RightPanel"));
    auto *layout = new QVBoxLayout(RightPanel);
    layout->setContentsMargins(0, 0, 0, 0);

    // The headers are given as callables. Column section s shows LiveGridTitles()[s+1], so section
    // 2 shows title 3. Rows are numbered from 1, and the corner shows title 0.
    StringGrid2 =
        new TFixedGridView([](int section) { return LiveGridTitles().at(static_cast<size_t>(section) + 1); },
                           [](int section) { return QString::number(section + 1); },
                           [] { return LiveGridTitles().at(0); }, RightPanel);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    // One row of three columns, owned by the view.
    StringGrid2->setModel(new QStandardItemModel(1, 3, StringGrid2));
    StringGrid2->SetFixedSizes(75, 24);
    StringGrid2->SetRowHeight(24);
    StringGrid2->ColumnHeader()->setDefaultSectionSize(75);
    StringGrid2->RowHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(StringGrid2);

    Memo2 = new QPlainTextEdit(RightPanel);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    layout->addWidget(Memo2);

    // Live values the record line is meant to carry; nothing fills them yet, so they stay hidden.
    for (const char *name : {"WeightLbl", "UnitWeightLbl", "QualityLbl"}) {
        auto *label = new QLabel(RightPanel);
        label->setObjectName(QString::fromLatin1(name));
        label->hide();
        layout->addWidget(label);
    }
    // Hidden like the labels it reads; its click runs SaveTxtBtnClick through RunCommand.
    auto *saveTxtBtn = new QPushButton(QStringLiteral("保存"), RightPanel);
    saveTxtBtn->setObjectName(QStringLiteral("SaveTxtBtn"));
    saveTxtBtn->hide();
    connect(saveTxtBtn, &QPushButton::clicked, this, [this] { RunCommand([this] { SaveTxtBtnClick(); }); });
    layout->addWidget(saveTxtBtn);
    splitter->addWidget(RightPanel);
}

void TMainForm::CreateHeaderButtons()
{
    UnitMenu = new QMenu(this);
    UnitMenu->setObjectName(QStringLiteral("UnitMenu"));
    PriceDecimalMenu = new QMenu(this);
    PriceDecimalMenu->setObjectName(QStringLiteral("PriceDecimalMenu"));
    // Names and captions come from the mode table; the handlers follow its order.
    const THandler handlers[] = {&TMainForm::Pricedecimal11Click,   &TMainForm::Pricedecimal01Click,
                                 &TMainForm::Pricedecimal2No1Click, &TMainForm::Pricedecimal21Click,
                                 &TMainForm::Pricedecimal02Click,   &TMainForm::Pricedecimal3Yes1Click};
    // Stops the build when the handler count and the last mode index no longer agree.
    static_assert(std::size(handlers) == pmDecimal3Yes + 1);
    for (size_t i = 0; i < std::size(handlers); ++i) {
        // Name and caption come from mode i, so a PriceModes() table shorter than the handlers
        // throws here.
        const TPriceMode &mode = PriceModes().at(i);
        QAction *item = NewAction(mode.MenuItem, QString::fromLatin1(mode.Caption), handlers[i]);
        PriceDecimalMenu->addAction(item);
        // Keeps a list index equal to the mode index, which HideStartupCommands relies on through
        // priceDecimalItems.at(pmDecimal2Yes).
        priceDecimalItems << item;
    }

    auto headerButton = [this](const char *name, QMenu *menu, const QString &caption) {
        // Children of the grid, hidden until the grid, which receives them, shows them.
        auto *button = new QToolButton(grid);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMenu(menu);
        button->setText(caption);
        button->hide();
        return button;
    };
    // The same title indices ApplyLanguageFile uses: 3 for unit, 1 for price.
    UnitHeaderBtn = headerButton("UnitHeaderBtn", UnitMenu, PLUGridTitles()[3]);
    PriceHeaderBtn = headerButton("PriceHeaderBtn", PriceDecimalMenu, PLUGridTitles()[1]);
    grid->SetHeaderButtons(PriceHeaderBtn, UnitHeaderBtn);
}

void TMainForm::CreateUnitChooser()
{
    UnitChooser = new QComboBox(this);
    UnitChooser->setObjectName(QStringLiteral("UnitChooser"));
    UnitChooser->setEditable(false);
    // The same unit list as UnitMenu. Index -1 leaves no unit preselected.
    UnitChooser->addItems(TPLUTable::UnitNames());
    UnitChooser->setCurrentIndex(-1);
    UnitChooser->hide();
    grid->SetUnitChooser(UnitChooser);
    // New rows default to the first unit name.
    table->DefaultUnitIndex = 0;
}

void TMainForm::CreateStatusBar()
{
    // SetDemo casts statusBar() to TStatusClockBar, so this must stay that type.
    setStatusBar(new TStatusClockBar(this));
}
