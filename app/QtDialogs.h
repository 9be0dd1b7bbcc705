#pragma once
// The dialogs of the running program: Qt's message boxes, file, print and font dialogs.

#include "app/Dialogs.h"

class TQtDialogs : public IDialogs {
public:
    TModalResult MessageBox(QWidget *parent, TMsgDlgType type, const QString &caption, const QString &text,
                            TMsgDlgButtons buttons) override;
    std::optional<QString> OpenFile(QWidget *parent, const TFileDialogOptions &options) override;
    std::optional<QString> SaveFile(QWidget *parent, const TFileDialogOptions &options) override;
    bool Print(QWidget *parent, QPrinter &printer) override;
    bool PrintPreview(QWidget *parent, QPrinter &printer,
                      const std::function<bool(QPagedPaintDevice &)> &paint) override;
    std::optional<QFont> ChooseFont(QWidget *parent, const QFont &initial) override;
    void Beep() override;

    /// "description|pattern|..." as Qt's name filters ("description (pattern)").
    static QStringList NameFilters(const QString &delphiFilter);
};
