/*
 * Implements IDialogs with queued answers so that no dialog ever waits for a person. Each call
 * first records what it was asked in a public vector or counter, then pops the next answer from
 * its own queue, or falls back to a fixed default when that queue is empty. OpenFile and SaveFile
 * share one FileAnswers queue through NextFile. Constructing an instance installs it and
 * destroying it reinstates the dialogs it replaced, so instances nest like a stack. A file-scope
 * instance sits at the bottom of that stack for test programs that install none.
 */
#include "ScriptedDialogs.h"

#include <QPrinter>
#include <QStringList>

namespace {

// Until a test installs its own, every dialog of a test program is scripted: a forgotten
// installation must never leave a test waiting for a person.
struct TSafetyNet {
    TScriptedDialogs dialogs;
};
// It is created at static initialization and destroyed at exit, so it lies beneath every test's
// own instance, and each of those restores it when destroyed.
TSafetyNet safetyNet;

} // namespace

// SetDialogs returns the dialogs being replaced, kept here for the destructor; instances must
// therefore be destroyed in the reverse order of creation.
TScriptedDialogs::TScriptedDialogs() : previous(SetDialogs(this)) {}

TScriptedDialogs::~TScriptedDialogs()
{
    SetDialogs(previous);
}

TModalResult TScriptedDialogs::MessageBox(QWidget * /*parent*/, TMsgDlgType type, const QString &caption,
                                          const QString &text, TMsgDlgButtons buttons)
{
    // The box is recorded before it is answered, so Boxes also holds the boxes answered by
    // default.
    Boxes.push_back({type, caption, text, buttons});
    if (BoxAnswers.empty())
        return TModalResult::OK;
    TModalResult answer = BoxAnswers.front();
    BoxAnswers.pop_front();
    return answer;
}

std::optional<QString> TScriptedDialogs::NextFile(const TFileDialogOptions &options)
{
    FileDialogs.push_back(options);
    // One queue serves both open and save, so answers are used in the order the dialogs appear,
    // whichever kind each is.
    if (FileAnswers.empty())
        return std::nullopt;
    // A nullopt entry is consumed and counts as one cancelled dialog.
    if (!FileAnswers.front().has_value()) {
        FileAnswers.pop_front();
        return std::nullopt;
    }
    QString answer = *FileAnswers.front();
    FileAnswers.pop_front();
    return answer;
}

std::optional<QString> TScriptedDialogs::OpenFile(QWidget * /*parent*/, const TFileDialogOptions &options)
{
    return NextFile(options);
}

std::optional<QString> TScriptedDialogs::SaveFile(QWidget * /*parent*/, const TFileDialogOptions &options)
{
    return NextFile(options);
}

bool TScriptedDialogs::Print(QWidget * /*parent*/, QPrinter &printer)
{
    // The count goes up before the queue is read, so cancelled dialogs are counted too.
    ++PrintDialogs;
    if (PrintAnswers.empty())
        return false;
    const std::optional<QString> answer = PrintAnswers.front();
    PrintAnswers.pop_front();
    if (!answer)
        return false;
    // An empty path keeps the printer's output settings but still answers that printing should go
    // ahead.
    if (!answer->isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*answer);
    }
    return true;
}

bool TScriptedDialogs::PrintPreview(QWidget * /*parent*/, QPrinter & /*printer*/,
                                    const std::function<bool(QPagedPaintDevice &)> & /*paint*/)
{
    ++Previews;
    // An empty queue means "Print" here, whereas the file, font and print dialogs default to
    // cancel.
    if (PreviewAnswers.empty())
        return true;
    const bool answer = PreviewAnswers.front();
    PreviewAnswers.pop_front();
    return answer;
}

std::optional<QFont> TScriptedDialogs::ChooseFont(QWidget * /*parent*/, const QFont &initial)
{
    FontDialogs.push_back(initial);
    if (FontAnswers.empty())
        return std::nullopt;
    const std::optional<QFont> answer = FontAnswers.front();
    FontAnswers.pop_front();
    return answer;
}

QStringList TScriptedDialogs::BoxTexts() const
{
    QStringList texts;
    for (const TDialogCall &call : Boxes)
        texts << call.Text;
    return texts;
}
