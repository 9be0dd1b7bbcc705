#pragma once
// The main window: menus, toolbar, the PLU grid, the hidden live-value panel, the port and speed
// choice, and the routing of every command to its logic. Every command runs through RunCommand,
// so an error ends it in the standard error box and the window keeps running.

#include "platform/SerialPorts.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QSplitter;
class QTimer;
class QToolButton;
class TAboutBox;
class TFixedGridView;
class TArvelencode;
class TPLUGrid;
class TPLUTable;
class TProgressForm;
class TSLXBusComm;
class TShortcutRouter;
struct TSaleReportRow;
class TfrmHeadMessage;
class TfrmPara;

/// The other windows of the application, created after the main window.
struct TOtherWindows {
    TProgressForm *ProgressForm = nullptr;
    TAboutBox *AboutBox = nullptr;
    TfrmPara *frmPara = nullptr;
    TfrmHeadMessage *frmHeadMessage = nullptr;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    /// Creates the window as its create step describes: price options, SLX.CFG, the link, the
    /// PLU table, Record.txt and the port-closed state. programDir ends with a separator.
    explicit TMainForm(const QString &programDir, QWidget *parent = nullptr);
    ~TMainForm() override;

    /// Hands over the windows created after this one (for modal showing and language files).
    void SetOtherWindows(const TOtherWindows &windows);
    /// Where the port menu looks for serial devices (tests give a folder of their own).
    void SetSerialRoots(const TSerialRoots &roots) { serialRoots = roots; }
    /// Marks the window as working with a simulated scale (title and status bar say so).
    void SetDemo(bool simulated);
    /// The language file applied on first showing and by the "Language" items.
    void SetLanguageFilePath(const QString &path) { languageFilePath = path; }

    /// true: the port-closed state ("OpenPort" on, transfer commands off); false the opposite.
    void SetPortState(bool closed);
    /// Applies the language file to all five windows, the grid titles and the messages.
    void ApplyLanguageFile();

    const QString &ProgramDir() const { return programDir; }
    int SelectedPort() const { return selectedPort; }
    int SelectedBaudRate() const { return selectedBaudRate; }
    TSLXBusComm &SLXBusComm1() { return *link; }
    TPLUTable &PLUTable() { return *table; }
    TArvelencode &FieldCodec() { return *Arvelencode1; }
    TPLUGrid *StringGrid1() const { return grid; }

    // Menu and toolbar commands.
    void NewItemClick();
    void OpenItemClick();
    void SaveItemClick();
    void SaveasItemClick();
    void ImportCsvItemClick();
    void ExportCsvItemClick();
    void PrintItemClick();
    void PrintKeySheetItemClick();
    void ExitItemClick();
    void DownloadItemClick();
    void UploadItemClick();
    void VerifyItemClick();
    void BackupItemClick();
    void RestoreItemClick();
    void HeadMessageItemClick();
    void KV8Param1Click();
    void SaleReportItemClick();
    void GetAllValueItemClick();
    void LanguageItemClick(QAction *item);
    void AboutItemClick();
    void ComItemClick(int port);
    /// An item of "Other device...": maps the device to a free COMn in SLX.CFG and selects it.
    void OtherDeviceClick(const QString &devicePath);
    void BaudItemClick(int baudRate);
    void ToolbarButton972Click();
    void ToolbarButton973Click();
    void UnitMenuClick(int unitIndex);
    void Pricedecimal11Click();
    void Pricedecimal01Click();
    void Pricedecimal2No1Click();
    void Pricedecimal21Click();
    void Pricedecimal02Click();
    void Pricedecimal3Yes1Click();
    void SaveTxtBtnClick();

    /// The main window's close question: false keeps the window open.
    bool FormCloseQuery();
    /// Asks whether to save an unsaved table; false means the operator cancelled.
    /// False when the operator cancelled, also by cancelling the "Save as" that Yes may open;
    /// the caller must then stop with the table unchanged.
    bool AskSaveChanges();
    /// "&Save" / "Save &as...": false when the save dialog was cancelled.
    bool SaveTable();
    bool SaveTableAs();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using THandler = void (TMainForm::*)();

    // Layout, built once by the constructor.
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateClientArea();
    void CreateRightPanel(QSplitter *splitter);
    void CreateHeaderButtons();
    void CreateUnitChooser();
    void CreateStatusBar();
    QAction *NewAction(const char *name, const QString &caption, THandler handler);
    QAction *NewSeparator(const char *name);
    QMenu *NewMenu(const char *name, const QString &caption);
    QToolButton *NewDropDownButton(const char *name, QMenu *menu, int width);

    void FormShow();
    /// Shows the PLU file now in use in the title.
    void SetFileTitle();
    /// The title: the window's caption, " (demo)" on a simulated scale, " - [file]".
    void ShowTitle();
    void ChoosePriceMode(int mode);
    void ShowInformation(const QString &text);
    void ReadPortSettings();
    /// Shows beside each COMn the device it stands for and lists the devices present.
    void FillComMenu();
    void ShowPortName(const QString &commName);
    void FillUnitMenu();
    void HideStartupCommands();
    QString SlxCfgPath() const;
    void AddSaleRow(const TSaleReportRow &row);
    void ShowLivePanel();
    QPrinter &Printer();

    QString programDir;
    QString languageFilePath;
    int selectedPort = 2;
    int selectedBaudRate = 9600;
    bool shownOnce = false;
    bool demo = false;
    QString caption = QStringLiteral("KV8 Manager"); // the caption the language file may replace
    QString titleFileName;                           // the file the title names
    TOtherWindows others;

    TSLXBusComm *link = nullptr;
    TPLUTable *table = nullptr;
    std::unique_ptr<TArvelencode> Arvelencode1; // the field codec of the PLU transfers
    std::unique_ptr<TShortcutRouter> router;
    std::unique_ptr<QPrinter> printer; // one for the run, so its settings stay between jobs
    QTimer *Timer1 = nullptr;

    // Commands.
    QAction *NewItem = nullptr, *OpenItem = nullptr, *SaveItem = nullptr, *SaveasItem = nullptr;
    QAction *ImportCsvItem = nullptr, *ExportCsvItem = nullptr, *NCsv = nullptr;
    QAction *PrintItem = nullptr, *PrintKeySheetItem = nullptr, *ExitItem = nullptr;
    QAction *DownloadItem = nullptr, *UploadItem = nullptr, *HeadMessageItem = nullptr;
    QAction *VerifyItem = nullptr;
    QAction *NBackup = nullptr, *BackupItem = nullptr, *RestoreItem = nullptr;
    QAction *KV8Param1 = nullptr, *SaleReportItem = nullptr, *GetAllValueItem = nullptr;
    QAction *ChineseItem = nullptr, *EnglishItem = nullptr, *SpanishItem = nullptr;
    QAction *ContentsItem = nullptr, *AboutItem = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr;
    QMenu *LanguageMenu = nullptr;
    QList<QAction *> priceDecimalItems; // in the order of the price-decimal menu

    // Toolbar.
    QAction *NewBtn = nullptr, *OpenBtn = nullptr, *SaveBtn = nullptr;
    QAction *DownloadBtn = nullptr, *UploadBtn = nullptr, *SaleBtn = nullptr, *ExitBtn = nullptr;
    QAction *ToolbarButton972 = nullptr, *ToolbarButton973 = nullptr;
    QToolButton *CommBtn = nullptr, *BaudRateBtn = nullptr;
    QMenu *ComMenu = nullptr, *BaudMenu = nullptr, *UnitMenu = nullptr, *PriceDecimalMenu = nullptr;
    QMenu *OtherDeviceMenu = nullptr;
    QList<QAction *> comItems; // COM1..COM9
    TSerialRoots serialRoots;

    // Client area.
    QWidget *LeftPanel = nullptr, *RightPanel = nullptr;
    TPLUGrid *grid = nullptr;
    TFixedGridView *StringGrid2 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QToolButton *UnitHeaderBtn = nullptr, *PriceHeaderBtn = nullptr;
    QComboBox *UnitChooser = nullptr;
};
