/*
 * A bare dialog carrying the head message window's object name and title, with only a Close
 * button.
 */
#include "app/PlaceholderWindows.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

void AddCloseButton(QDialog *dialog)
{
    auto *layout = new QVBoxLayout(dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    layout->addStretch();
    layout->addWidget(buttons);
    // Close lands in rejected, so exec returns QDialog::Rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

} // namespace

TfrmHeadMessage::TfrmHeadMessage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHeadMessage"));
    setWindowTitle(QStringLiteral("HeadMessage"));
    AddCloseButton(this);
    resize(320, 160);
}
