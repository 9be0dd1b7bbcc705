/*
 * Edits ParameterSettings through check boxes, combo boxes and line edits that the layout code
 * registers in maps keyed by flag place, selection id or number id. Values copies shown and
 * overlays every registered control; SetValues writes all controls and replaces shown, so fields
 * without a control survive a round trip. Leaving a number or choosing a communication mode runs
 * the settings' own rules and writes back only the affected controls. Each showing reloads the
 * working file, and the four buttons run their file and link commands through RunCommand.
 */
#include "app/ParaForm.h"

#include "app/Dialogs.h"
#include "app/RunCommand.h"
#include "app/TransferOutcomeBox.h"
#include "link/Arvelencode.h"
#include "link/SLXBusComm.h"
#include "settings/ParameterFile.h"
#include "settings/ParameterTransfer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Open and Save share these options and differ only in the title.
TFileDialogOptions ParameterFileDialog(const QString &title)
{
    TFileDialogOptions options;
    options.Title = title;
    options.Filter = QStringLiteral("Text files(*.txt)|*.txt");
    options.DefaultExt = QStringLiteral("txt");
    return options;
}

} // namespace

TfrmPara::TfrmPara(const QString &programDir, TSLXBusComm *link, IProgressSink *progress, QWidget *parent)
    : QDialog(parent), programDir(programDir), link(link), progress(progress),
      Arvelencode1(std::make_unique<TArvelencode>())
{
    setObjectName(QStringLiteral("frmPara"));
    setWindowTitle(QStringLiteral("KV8 PARA"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The order matters: CreateLayout fills the control maps that ConnectRules and SetValues walk;
    // without it selectionBoxes.at would throw std::out_of_range.
    CreateLayout();
    ConnectRules();
    SetValues(ParameterSettings());
}

TfrmPara::~TfrmPara() = default;

void TfrmPara::ConnectRules()
{
    for (auto [id, edit] : numberEdits) {
        // Copied to a plain variable because a C++17 lambda cannot capture a structured binding;
        // each lambda keeps its own id.
        const TNumber number = id;
        connect(edit, &QLineEdit::editingFinished, this, [this, number] { NumberLeft(number); });
    }
    // activated fires only on a user choice, so SetValues setting the index does not rerun the
    // mode rule.
    connect(selectionBoxes.at(TSelection::CommunicationMode), &QComboBox::activated, this,
            &TfrmPara::CommunicationModeChosen);
    // Wraps a member handler so that every button click runs it inside RunCommand.
    auto guarded = [this](void (TfrmPara::*handler)()) {
        return [this, handler] { RunCommand([&] { (this->*handler)(); }); };
    };
    connect(OpenBtn, &QPushButton::clicked, this, guarded(&TfrmPara::OpenBtnClick));
    connect(SaveBtn, &QPushButton::clicked, this, guarded(&TfrmPara::SaveBtnClick));
    connect(DownLoadBtn, &QPushButton::clicked, this, guarded(&TfrmPara::DownLoadBtnClick));
    connect(UploadBtn, &QPushButton::clicked, this, guarded(&TfrmPara::UploadBtnClick));
}

QString TfrmPara::WorkingFilePath() const
{
    return ParameterFile::WorkingFilePath(programDir);
}

ParameterSettings TfrmPara::Values() const
{
    // Starting from shown keeps the fields no control holds; each control then overwrites its own
    // field.
    ParameterSettings values = shown;
    for (auto [place, box] : flagBoxes)
        values.SetFlag(place.first, place.second, box->isChecked());
    for (auto [id, box] : selectionBoxes)
        values.SetSelection(id, box->currentIndex());
    for (auto [id, edit] : numberEdits)
        values.SetNumberText(id, edit->text());
    values.MachineNumber = MachineNumberEdit->text();
    values.HeadMessage = HeadMessageEdit->text();
    values.PrintHeadMessage = PrintHeadMessageBox->isChecked();
    return values;
}

void TfrmPara::SetValues(const ParameterSettings &values)
{
    // Stored first, so a later Values call carries the same control-less fields.
    shown = values;
    for (auto [place, box] : flagBoxes)
        box->setChecked(values.Flag(place.first, place.second));
    for (auto [id, box] : selectionBoxes)
        box->setCurrentIndex(values.Selection(id));
    for (auto [id, edit] : numberEdits)
        edit->setText(QString::number(values.Number(id)));
    MachineNumberEdit->setText(values.MachineNumber);
    // A text from a file may be longer than the field holds; the field shows what would be sent.
    HeadMessageEdit->setText(values.HeadMessage);
    PrintHeadMessageBox->setChecked(values.PrintHeadMessage);
}

void TfrmPara::NumberLeft(TNumber id)
{
    // Read from all controls, so the derivation sees the other fields as they are currently shown.
    ParameterSettings values = Values();
    // Only LowBattery and GravityCompensation derive other numbers; for any other id the four
    // derived edits are rewritten with what they already show. values is not passed to SetValues,
    // so shown is left unchanged.
    if (id == TNumber::LowBattery)
        values.DeriveVoltages();
    else if (id == TNumber::GravityCompensation)
        values.DeriveGravityValues();
    // Shows the clamped number (and what derives from it) in place of what was typed.
    for (TNumber shownId :
         {id, TNumber::AlarmVoltage, TNumber::ShutdownVoltage, TNumber::GravityA, TNumber::GravityB})
        numberEdits.at(shownId)->setText(QString::number(values.Number(shownId)));
}

void TfrmPara::CommunicationModeChosen(int item)
{
    ParameterSettings values = Values();
    // ChooseCommunicationMode sets the mode's flags; only the flag boxes are refreshed, including
    // those in the hidden group.
    values.ChooseCommunicationMode(item);
    for (auto [place, box] : flagBoxes)
        box->setChecked(values.Flag(place.first, place.second));
}

void TfrmPara::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the primary screen's available area on every showing; with no primary screen the
    // position is kept.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TfrmPara::FormShow()
{
    ParameterSettings values = Values();
    // Read takes the current control values as its starting point and updates them from the
    // working file.
    ParameterFile::Read(WorkingFilePath(), values);
    SetValues(values);
}

void TfrmPara::OpenBtnClick()
{
    const std::optional<QString> path = Dialogs().OpenFile(this, ParameterFileDialog(QStringLiteral("Open")));
    // A cancelled dialog changes nothing.
    if (!path)
        return;
    ParameterSettings values = Values();
    ParameterFile::Open(*path, values);
    SetValues(values);
}

void TfrmPara::SaveBtnClick()
{
    const std::optional<QString> path = Dialogs().SaveFile(this, ParameterFileDialog(QStringLiteral("Save")));
    if (path)
        ParameterFile::Write(*path, Values());
}

void TfrmPara::DownLoadBtnClick()
{
    RunTransfer(true);
}

void TfrmPara::UploadBtnClick()
{
    RunTransfer(false);
}

void TfrmPara::SetButtonsEnabled(bool enabled)
{
    for (QPushButton *button : {OpenBtn, SaveBtn, DownLoadBtn, UploadBtn})
        button->setEnabled(enabled);
}

void TfrmPara::RunTransfer(bool download)
{
    // The link is not re-entrant: while one transfer waits, the buttons are off and a press that
    // still arrives is refused.
    if (link == nullptr || progress == nullptr || link->Busy())
        return;
    // Taken before the buttons go off: DownloadParameters sends these values, UploadParameters
    // fills them in.
    ParameterSettings values = Values();
    SetButtonsEnabled(false);
    TTransferOutcome outcome = TTransferOutcome::Failed;
    try {
        outcome = download ? DownloadParameters(*link, *progress, *Arvelencode1, values, programDir)
                           : UploadParameters(*link, *progress, values, programDir);
    } catch (...) {
        // The buttons come back on and upload results are shown before the exception is rethrown,
        // so the dialog never stays locked.
        SetButtonsEnabled(true);
        if (!download)
            SetValues(values); // what was read before the working file failed
        throw;
    }
    SetButtonsEnabled(true);
    if (!download)
        SetValues(values); // also after a failure: the head message and machine number read so far
    // Reached only when no exception escaped the transfer.
    ShowTransferOutcome(this, outcome, download);
}
