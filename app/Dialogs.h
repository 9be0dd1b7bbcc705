#pragma once
// The one door through which windows ask the operator something: message boxes, questions, file
// dialogs, the print and font dialogs and the beep. The program installs the Qt implementation;
// tests install a scripted one, so no test ever waits for a person.

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

enum class TMsgDlgType : std::uint8_t { Information, Error, Warning, Confirmation };

/// Buttons of a message box, combined as flags.
enum TMsgDlgBtn : std::uint8_t { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };
using TMsgDlgButtons = std::uint8_t;

/// The button that closed a message box.
enum class TModalResult : std::uint8_t { OK, Cancel, Yes, No };

/// What an open or save dialog offers and requires.
struct TFileDialogOptions {
    QString Title;
    /// Pairs "description|pattern|description|pattern...", for example "PLU files(*.SLX)|*.SLX".
    QString Filter;
    /// Added to a typed name that has no extension.
    QString DefaultExt;
    QString InitialDir = QStringLiteral(".");
    /// Open: the file must exist (and so its folder).
    bool FileMustExist = false;
    /// Save: ask before replacing an existing file.
    bool OverwritePrompt = false;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;

    /// Shows a modal message box; returns the button pressed. A box closed without a button
    /// counts as Cancel when it has one, else as OK.
    virtual TModalResult MessageBox(QWidget *parent, TMsgDlgType type, const QString &caption,
                                    const QString &text, TMsgDlgButtons buttons) = 0;
    /// The chosen file's path, or nothing when the operator cancelled.
    virtual std::optional<QString> OpenFile(QWidget *parent, const TFileDialogOptions &options) = 0;
    virtual std::optional<QString> SaveFile(QWidget *parent, const TFileDialogOptions &options) = 0;
    /// The print dialog; true when the operator chose to print (printer then set up).
    virtual bool Print(QWidget *parent, QPrinter &printer) = 0;
    /// The pages paint draws, as they will print on printer, with "Print" and "Cancel"; true when
    /// the operator chose to print.
    virtual bool PrintPreview(QWidget *parent, QPrinter &printer,
                              const std::function<bool(QPagedPaintDevice &)> &paint) = 0;
    /// The font dialog; the chosen font, or nothing when cancelled.
    virtual std::optional<QFont> ChooseFont(QWidget *parent, const QFont &initial) = 0;
    /// The system's simple beep.
    virtual void Beep() = 0;
};

/// The dialogs in use. Never null once the program or a test has installed one.
IDialogs &Dialogs();
/// Installs dialogs (not owned) and returns the ones in use before, so a test can put them back.
IDialogs *SetDialogs(IDialogs *dialogs);

/// The application's standard error box: the error text with an OK button.
void ShowErrorBox(const QString &text);
/// An error box with OK, titled like the application, as the grid's range message uses.
void ShowErrorMessage(QWidget *parent, const QString &text);
