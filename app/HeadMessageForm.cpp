/*
 * Builds the modal head message window: a print check box, a validated text field and two transfer
 * buttons. Each button press runs through RunCommand. It is refused while the link is missing, the
 * progress sink is missing, or the link is busy. Otherwise the buttons stay disabled while the
 * transfer runs, and the outcome is shown once they are enabled again.
 */
#include "app/HeadMessageForm.h"

#include "app/HeadMessageValidator.h"
#include "app/RunCommand.h"
#include "app/TransferOutcomeBox.h"
#include "link/SLXBusComm.h"
#include "settings/HeadMessageTransfer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These are used by setFixedSize, so the window cannot be resized.
constexpr int ClientWidth = 525;
constexpr int ClientHeight = 129;

} // namespace

TfrmHeadMessage::TfrmHeadMessage(TSLXBusComm *link, IProgressSink *progress, QWidget *parent)
    : QDialog(parent), link(link), progress(progress)
{
    setObjectName(QStringLiteral("frmHeadMessage"));
    setWindowTitle(QStringLiteral("HeadMessage"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Modal, so other windows of the program take no input while it is open.
    setModal(true);
    CreateLayout();
    setFixedSize(ClientWidth, ClientHeight);
    connect(DownLoadBtn, &QPushButton::clicked, this, [this] { RunCommand([this] { DownLoadBtnClick(); }); });
    connect(UploadBtn, &QPushButton::clicked, this, [this] { RunCommand([this] { UploadBtnClick(); }); });
}

void TfrmHeadMessage::CreateLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 6);
    auto *group = new QGroupBox(QStringLiteral("Set HeadMessage"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    outer->addWidget(group);
    auto *layout = new QVBoxLayout(group);
    PrintCheckBox = new QCheckBox(QStringLiteral("Print HeadMessage"), group);
    PrintCheckBox->setObjectName(QStringLiteral("PrintCheckBox"));
    // The check box starts checked until a transfer or the operator changes it.
    PrintCheckBox->setChecked(true);
    HeadMessageEdit = new QLineEdit(group);
    HeadMessageEdit->setObjectName(QStringLiteral("HeadMessageEdit"));
    // The validator is parented to the edit, so it is deleted with it.
    HeadMessageEdit->setValidator(new THeadMessageValidator(HeadMessageEdit));
    auto *row = new QHBoxLayout;
    row->addWidget(PrintCheckBox);
    row->addStretch(1);
    DownLoadBtn = new QPushButton(QStringLiteral("DownLoad"), group);
    DownLoadBtn->setObjectName(QStringLiteral("DownLoadBtn"));
    UploadBtn = new QPushButton(QStringLiteral("Upload"), group);
    UploadBtn->setObjectName(QStringLiteral("UploadBtn"));
    for (QPushButton *button : {DownLoadBtn, UploadBtn}) {
        // With auto-default off, Enter in the text field does not press a button and start a
        // transfer.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout->addWidget(HeadMessageEdit);
    layout->addLayout(row);
}

bool TfrmHeadMessage::MayTransfer() const
{
    // The link is not re-entrant: a press that arrives while a transfer waits is refused.
    return link != nullptr && progress != nullptr && !link->Busy();
}

void TfrmHeadMessage::SetButtonsEnabled(bool enabled)
{
    DownLoadBtn->setEnabled(enabled);
    UploadBtn->setEnabled(enabled);
}

void TfrmHeadMessage::DownLoadBtnClick()
{
    if (!MayTransfer())
        return;
    // Disabling the buttons stops a second press while this transfer runs.
    SetButtonsEnabled(false);
    const TTransferOutcome outcome =
        DownloadHeadMessage(*link, *progress, PrintCheckBox->isChecked(), HeadMessageEdit->text());
    SetButtonsEnabled(true);
    ShowTransferOutcome(this, outcome, true);
}

void TfrmHeadMessage::UploadBtnClick()
{
    if (!MayTransfer())
        return;
    // The values are taken into locals before the transfer and written back to the controls
    // afterwards, with whatever the call left in them.
    bool print = PrintCheckBox->isChecked();
    QString text = HeadMessageEdit->text();
    SetButtonsEnabled(false);
    const TTransferOutcome outcome = UploadHeadMessage(*link, *progress, print, text);
    SetButtonsEnabled(true);
    PrintCheckBox->setChecked(print);
    HeadMessageEdit->setText(text);
    // The buttons were enabled again before the outcome box, whatever the outcome was.
    ShowTransferOutcome(this, outcome, false);
}
