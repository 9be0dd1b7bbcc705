/*
 * Puts the program's dialog interface on Qt's own widgets: message boxes built from button flags,
 * Qt's file dialogs, the print, print preview and font dialogs, and the beep. The open and save
 * dialogs share one setup (title, name filters converted from "description|pattern" pairs, default
 * extension, start folder) and one runner that turns the outcome into a path or nothing. The
 * message box maps its clicked button back to a modal result.
 */
#include "app/QtDialogs.h"

#include "app/DialogTexts.h"
#include "app/PrintPreviewDialog.h"

#include <QPushButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// A value outside the four listed kinds falls through to a box with no icon.
QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::Information:
        return QMessageBox::Information;
    case TMsgDlgType::Error:
        return QMessageBox::Critical;
    case TMsgDlgType::Warning:
        return QMessageBox::Warning;
    case TMsgDlgType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Nothing when the dialog is cancelled or accepted with no selection; otherwise only the first
// selected path is returned.
std::optional<QString> RunFileDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void SetUpFileDialog(QFileDialog &dialog, const TFileDialogOptions &options)
{
    dialog.setWindowTitle(options.Title);
    dialog.setNameFilters(TQtDialogs::NameFilters(options.Filter));
    dialog.setDefaultSuffix(options.DefaultExt);
    dialog.setDirectory(options.InitialDir);
    // Qt's own dialog, so that it behaves the same on every desktop and under test displays.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

} // namespace

QStringList TQtDialogs::NameFilters(const QString &delphiFilter)
{
    // Reads the text as description/pattern pairs; a trailing description with no pattern (an odd
    // count of parts) is dropped by the loop bound. Example: "PLU files(*.SLX)|*.SLX|All|*.a;*.b"
    // gives "PLU files (*.SLX)" and "All (*.a *.b)".
    QStringList parts = delphiFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts.at(i);
        const QString &pattern = parts.at(i + 1);
        // Qt reads the patterns from the last parentheses; give them explicitly, once, also
        // when the description already shows them ("PLU files(*.SLX)").
        QString shown = description.trimmed();
        // Only a parenthesised group at the very end is cut; a description with "(" but no closing
        // ")" at its end is kept whole.
        if (shown.endsWith(u')') && shown.contains(u'('))
            shown = shown.left(shown.lastIndexOf(u'(')).trimmed();
        filters << shown + QStringLiteral(" (") + QString(pattern).replace(u';', u' ') + u')';
    }
    return filters;
}

TModalResult TQtDialogs::MessageBox(QWidget *parent, TMsgDlgType type, const QString &caption,
                                    const QString &text, TMsgDlgButtons buttons)
{
    // The box starts with no buttons; they are added in the fixed order Yes, No, OK, Cancel,
    // whatever the order of the flags.
    QMessageBox box(IconOf(type), caption, text, QMessageBox::NoButton, parent);
    struct Pair {
        TMsgDlgBtn flag;
        QMessageBox::StandardButton button;
    };
    constexpr Pair pairs[] = {{mbYes, QMessageBox::Yes},
                              {mbNo, QMessageBox::No},
                              {mbOK, QMessageBox::Ok},
                              {mbCancel, QMessageBox::Cancel}};
    for (const Pair &p : pairs) {
        if ((buttons & p.flag) == 0)
            continue;
        QPushButton *button = box.addButton(p.button);
        // An empty text keeps Qt's standard, translated label for that button.
        if (const QString text = DialogButtonText(p.flag); !text.isEmpty())
            button->setText(text);
    }
    // With no flags at all, one OK button is given so the box can still be closed.
    if (buttons == 0)
        box.addButton(QMessageBox::Ok);
    box.exec();
    // A box closed without a button gives no standard button and lands in the default branch, as
    // Cancel does.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return TModalResult::Yes;
    case QMessageBox::No:
        return TModalResult::No;
    case QMessageBox::Ok:
        return TModalResult::OK;
    default:
        // Cancel and any other close give Cancel only when Cancel was offered; otherwise they
        // count as OK.
        return (buttons & mbCancel) ? TModalResult::Cancel : TModalResult::OK;
    }
}

std::optional<QString> TQtDialogs::OpenFile(QWidget *parent, const TFileDialogOptions &options)
{
    QFileDialog dialog(parent);
    SetUpFileDialog(dialog, options);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Without FileMustExist any typed name is accepted, existing or not.
    dialog.setFileMode(options.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return RunFileDialog(dialog);
}

std::optional<QString> TQtDialogs::SaveFile(QWidget *parent, const TFileDialogOptions &options)
{
    QFileDialog dialog(parent);
    SetUpFileDialog(dialog, options);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is asked only when the options ask for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.OverwritePrompt);
    return RunFileDialog(dialog);
}

bool TQtDialogs::Print(QWidget *parent, QPrinter &printer)
{
    // The dialog edits printer in place; true only when the operator accepted.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TQtDialogs::PrintPreview(QWidget *parent, QPrinter &printer,
                              const std::function<bool(QPagedPaintDevice &)> &paint)
{
    // The preview dialog calls paint to draw the pages; true only when it was accepted.
    TPrintPreviewDialog dialog(printer, paint, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> TQtDialogs::ChooseFont(QWidget *parent, const QFont &initial)
{
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, initial, parent);
    // A cancelled font dialog gives nothing, so the caller keeps its own font.
    if (!ok)
        return std::nullopt;
    return font;
}

void TQtDialogs::Beep()
{
    QApplication::beep();
}
