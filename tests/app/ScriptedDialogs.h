#pragma once
// Dialogs for tests: answers come from queues, every question is recorded, nothing waits for a
// person. Constructing one installs it; destroying it puts the previous dialogs back.

#include "app/Dialogs.h"

#include <deque>
#include <vector>

struct TDialogCall {
    TMsgDlgType Type;
    QString Caption;
    QString Text;
    TMsgDlgButtons Buttons;
};

class TScriptedDialogs : public IDialogs {
public:
    TScriptedDialogs();
    ~TScriptedDialogs() override;
    TScriptedDialogs(const TScriptedDialogs &) = delete;
    TScriptedDialogs &operator=(const TScriptedDialogs &) = delete;

    /// Answers for message boxes in turn; with none left a box answers OK.
    std::deque<TModalResult> BoxAnswers;
    /// Answers for open and save dialogs in turn; with none left they are cancelled.
    std::deque<std::optional<QString>> FileAnswers;

    /// Answers for the print dialog in turn; with none left it is cancelled. An answer with a
    /// path prints to that PDF file, an empty one keeps the printer as it is.
    std::deque<std::optional<QString>> PrintAnswers;
    /// Answers for the print preview in turn; with none left it answers "Print".
    std::deque<bool> PreviewAnswers;
    /// Answers for the font dialog in turn; with none left it is cancelled.
    std::deque<std::optional<QFont>> FontAnswers;

    std::vector<TDialogCall> Boxes;
    int PrintDialogs = 0;
    int Previews = 0;
    std::vector<QFont> FontDialogs; ///< the font each font dialog started from
    std::vector<TFileDialogOptions> FileDialogs;
    int Beeps = 0;

    TModalResult MessageBox(QWidget *parent, TMsgDlgType type, const QString &caption, const QString &text,
                            TMsgDlgButtons buttons) override;
    std::optional<QString> OpenFile(QWidget *parent, const TFileDialogOptions &options) override;
    std::optional<QString> SaveFile(QWidget *parent, const TFileDialogOptions &options) override;
    bool Print(QWidget *parent, QPrinter &printer) override;
    bool PrintPreview(QWidget *parent, QPrinter &printer,
                      const std::function<bool(QPagedPaintDevice &)> &paint) override;
    std::optional<QFont> ChooseFont(QWidget *parent, const QFont &initial) override;
    void Beep() override { ++Beeps; }

    /// The texts of all message boxes so far.
    QStringList BoxTexts() const;

private:
    std::optional<QString> NextFile(const TFileDialogOptions &options);
    IDialogs *previous;
};
