#pragma once
// The parameter editor "KV8 PARA": the sixteen parameter bytes as check boxes, selections and
// numbers, with the machine number and the head message. Every showing reloads the working file
// config.ini; "Open" and "Save" use parameter text files; "DownLoad" and "Upload" run the
// parameter transfer behind the progress dialog.

#include "settings/ParameterSettings.h"

#include <QDialog>
#include <QString>
#include <map>
#include <memory>
#include <utility>

class IProgressSink;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TArvelencode;
class TSLXBusComm;

class TfrmPara : public QDialog {
    Q_OBJECT
public:
    /// programDir ends with a separator. link and progress may be null: the transfers then do
    /// nothing.
    TfrmPara(const QString &programDir, TSLXBusComm *link, IProgressSink *progress,
             QWidget *parent = nullptr);
    ~TfrmPara() override;

    /// The values the controls show.
    ParameterSettings Values() const;
    /// Shows values in the controls.
    void SetValues(const ParameterSettings &values);

    void FormShow();
    void OpenBtnClick();
    void SaveBtnClick();
    void DownLoadBtnClick();
    void UploadBtnClick();

    QString WorkingFilePath() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Layout (ParaFormLayout.cpp).
    void CreateLayout();
    QWidget *CreateFirstPage();
    QWidget *CreateSecondPage();
    QGroupBox *CreateFlagGroup(QWidget *parent, const QString &name, const QString &title, int byteIndex,
                               bool hidden);
    QWidget *CreateFieldPanel(QWidget *parent);
    void AddSelection(QGridLayout *grid, int row, int column, TSelection id);
    void AddNumber(QGridLayout *grid, int row, int column, TNumber id, bool readOnly);
    void AddTextField(QGridLayout *grid, int row, int column, const QString &name, const QString &label,
                      QLineEdit *edit);
    QWidget *CreateButtons();
    void ConnectRules();

    void NumberLeft(TNumber id);
    void CommunicationModeChosen(int item);
    /// Runs a transfer with the buttons disabled, so no second one starts meanwhile.
    void RunTransfer(bool download);
    void SetButtonsEnabled(bool enabled);

    QString programDir;
    TSLXBusComm *link;
    IProgressSink *progress;
    std::unique_ptr<TArvelencode> Arvelencode1; // the editor's own field codec
    ParameterSettings shown;                    ///< values not held by any control (the decimal sign)

    QTabWidget *PageControl1 = nullptr;
    std::map<std::pair<int, int>, QCheckBox *> flagBoxes;
    std::map<TSelection, QComboBox *> selectionBoxes;
    std::map<TNumber, QLineEdit *> numberEdits;
    QLineEdit *MachineNumberEdit = nullptr;
    QLineEdit *HeadMessageEdit = nullptr;
    QCheckBox *PrintHeadMessageBox = nullptr;
    QPushButton *OpenBtn = nullptr, *SaveBtn = nullptr, *DownLoadBtn = nullptr, *UploadBtn = nullptr;
};
