/*
 * Progress dialog for link transfers. Show resets the counters, disables the main window and sets
 * the state to Running; SetStatus, SetTotalPackages and SetCurrentPackage update the labels and
 * bar; Close hides it and enables the main window again. An error status swaps Cancel for OK, and
 * ShowErrorAndWait runs a nested event loop until OK, Cancel, Enter, Esc or a window close emits
 * Acknowledged. Once either button has set the state to Closed, SetStatus is ignored until the
 * next Show; Cancel also asks the link to cancel.
 */
#include "app/ProgressForm.h"

#include "app/Dialogs.h"
#include "app/Label3D.h"
#include "link/SLXBusComm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Text colour of every value label.
constexpr QColor Navy(0, 0, 128);

QFont PixelFont(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TProgressForm::TProgressForm(QWidget *mainWindow, TSLXBusComm *link) : mainWindow(mainWindow), link(link)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Down loading..."));
    // A fixed dialog with a title but no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(326, 210);
    setModal(false);
    CreateLayout();
}

// Places a sunken box 281 wide at y holding a caption and a value label; the caption spans up to
// valueLeft − 6 and the value the rest less 3. With valueLeft 70 the caption is 64 and the value
// 208 pixels wide. Only the value label is returned.
QLabel *TProgressForm::AddBox(int y, const QString &captionName, const QString &caption,
                              const QString &valueName, int valueLeft, int valuePixels)
{
    auto *box = new QFrame(this);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setGeometry(24, y, 281, 25);

    auto *label = new TLabel3D(caption, box);
    label->setObjectName(captionName); // so that a language file can retitle it
    label->setFont(PixelFont(QStringLiteral("Times New Roman"), 18));
    label->setGeometry(4, 1, valueLeft - 6, 23);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *value = new QLabel(box);
    value->setObjectName(valueName);
    value->setFont(PixelFont(QStringLiteral("Courier New"), valuePixels));
    value->setGeometry(valueLeft, 2, 281 - valueLeft - 3, 21);
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = value->palette();
    palette.setColor(QPalette::WindowText, Navy);
    value->setPalette(palette);
    return value;
}

void TProgressForm::CreateLayout()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setGeometry(8, 8, 313, 153);

    StatusLabel = AddBox(24, QStringLiteral("Label1"), QStringLiteral("Status:"), QStringLiteral("StatusLabel"), 70, 15);
    // Needed so the Window colour set by SetStatusColour fills the label's background.
    StatusLabel->setAutoFillBackground(true);
    CurrentLabel = AddBox(56, QStringLiteral("Label2"), QStringLiteral("Current package:"), QStringLiteral("CurrentLabel"), 150, 20);
    TotalLabel = AddBox(88, QStringLiteral("Label3"), QStringLiteral("Total Packages:"), QStringLiteral("TotalLabel"), 150, 20);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(24, 120, 281, 15);
    ProgressBar1->setOrientation(Qt::Horizontal);
    ProgressBar1->setTextVisible(false);
    // A start range only; SetTotalPackages replaces it with 0..n when n is positive.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(58, 172, 75, 28);
    // Hidden until an error status swaps it in for Cancel.
    OKBtn->hide();
    connect(OKBtn, &QPushButton::clicked, this, &TProgressForm::OKBtnClick);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(126, 172, 75, 28);
    CancelBtn->setAutoDefault(false);
    OKBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &TProgressForm::CancelBtnClick);
}

void TProgressForm::SetStatusColour(const QColor &colour)
{
    QPalette palette = StatusLabel->palette();
    palette.setColor(QPalette::Window, colour);
    StatusLabel->setPalette(palette);
}

void TProgressForm::Show()
{
    // Over a modal window (the parameter editor, the head message window) the dialog must be
    // modal as well, or that window would block its "Cancel" and "&OK".
    if (!isVisible())
        setWindowModality(QApplication::activeModalWidget() != nullptr ? Qt::ApplicationModal : Qt::NonModal);
    show();
    raise();
    if (mainWindow != nullptr)
        mainWindow->setEnabled(false);
    // The counters go back to zero on every Show, also when the dialog is already visible.
    SetTotalPackages(0);
    SetCurrentPackage(0);
    state = TProgressState::Running;
}

void TProgressForm::Close()
{
    if (!isVisible())
        return;
    hide();
    if (mainWindow != nullptr)
        mainWindow->setEnabled(true);
}

void TProgressForm::SetStatus(const QString &text, bool error)
{
    // After OK or Cancel nothing more is shown until Show makes the state Running again.
    if (state == TProgressState::Closed)
        return;
    StatusLabel->setText(text);
    setWindowTitle(text);
    if (!error) {
        SetStatusColour(palette().color(QPalette::Button));
        OKBtn->hide();
        CancelBtn->show();
        // Painted at once, without waiting for the event loop.
        StatusLabel->repaint();
        state = TProgressState::Running;
        return;
    }
    Dialogs().Beep();
    SetStatusColour(Qt::red);
    // OK appears where Cancel was.
    OKBtn->move(CancelBtn->pos());
    CancelBtn->hide();
    OKBtn->show();
    state = TProgressState::ErrorShown;
}

void TProgressForm::SetTotalPackages(int n)
{
    CurrentLabel->setText(QStringLiteral("0"));
    if (n > 0) {
        TotalLabel->setText(QString::number(n));
        // With n = 0 the range stays as it was and the total shows 0.
        ProgressBar1->setRange(0, n);
    } else {
        TotalLabel->setText(QStringLiteral("0"));
    }
    ProgressBar1->setValue(0);
}

void TProgressForm::SetCurrentPackage(int n)
{
    CurrentLabel->setText(QString::number(n));
    ProgressBar1->setValue(n);
}

void TProgressForm::ShowErrorAndWait(const QString &text)
{
    SetStatus(text, true);
    // If SetStatus returned early because the dialog was already closed, no loop starts, since
    // nothing would quit it.
    if (state == TProgressState::Closed)
        return;
    QEventLoop loop;
    connect(this, &TProgressForm::Acknowledged, &loop, &QEventLoop::quit);
    // Quit by Acknowledged from OKBtnClick or CancelBtnClick.
    loop.exec();
}

void TProgressForm::OKBtnClick()
{
    Close();
    // Closed after hiding, so a waiting ShowErrorAndWait returns and later status texts are
    // ignored.
    state = TProgressState::Closed;
    emit Acknowledged();
}

void TProgressForm::CancelBtnClick()
{
    if (link != nullptr)
        link->Cancel();
    Close();
    state = TProgressState::Closed;
    emit Acknowledged();
}

void TProgressForm::keyPressEvent(QKeyEvent *event)
{
    // Enter belongs to "&OK" and Esc to "Cancel", each only while its button is shown.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OKBtn->isVisible())
        OKBtnClick();
    else if (key == Qt::Key_Escape && CancelBtn->isVisible())
        CancelBtnClick();
    // Every key is accepted so none reaches QDialog's own key handling.
    event->accept();
}

void TProgressForm::reject()
{
    // QDialog's own Esc handling would hide the dialog behind the waiting operation's back.
}

void TProgressForm::closeEvent(QCloseEvent *event)
{
    // A window manager may still close the dialog; treat that as the button on show, so a
    // waiting operation always learns about it and the main window is enabled again.
    event->ignore();
    // The event is always ignored; hiding happens through Close inside the button handler, and
    // with neither button shown nothing happens.
    if (OKBtn->isVisible())
        OKBtnClick();
    else if (CancelBtn->isVisible())
        CancelBtnClick();
}
