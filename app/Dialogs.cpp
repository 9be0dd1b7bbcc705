/*
 * Holds the dialogs implementation in use, with a Qt fallback that is created lazily, and offers
 * two shortcuts for error boxes.
 */
#include "app/Dialogs.h"

#include "app/DialogTexts.h"
#include "app/QtDialogs.h"

#include <QApplication>

namespace {
IDialogs *current = nullptr;
} // namespace

IDialogs &Dialogs()
{
    // Installing null with SetDialogs brings back the Qt fallback on the next call.
    if (current == nullptr) {
        static TQtDialogs qtDialogs;
        current = &qtDialogs;
    }
    return *current;
}

IDialogs *SetDialogs(IDialogs *dialogs)
{
    IDialogs *previous = current;
    current = dialogs;
    return previous;
}

void ShowErrorBox(const QString &text)
{
    // The caption here is fixed, unlike ShowErrorMessage, whose caption comes from the language
    // texts.
    Dialogs().MessageBox(QApplication::activeWindow(), TMsgDlgType::Error, QStringLiteral("KV8 Manager"),
                         text, mbOK);
}

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    Dialogs().MessageBox(parent, TMsgDlgType::Error, DialogCaption(TMsgDlgType::Error), text, mbOK);
}
