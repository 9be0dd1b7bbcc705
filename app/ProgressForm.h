#pragma once
// The progress dialog every exchange with the scale runs behind: status line, package numbers,
// a bar, "Cancel" while running and "&OK" to acknowledge an error. While shown, the main window
// is disabled.

#include "link/ProgressSink.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class TSLXBusComm;

class TProgressForm : public QDialog, public IProgressSink {
    Q_OBJECT
public:
    /// mainWindow is disabled while the dialog is shown; link is cancelled by "Cancel".
    TProgressForm(QWidget *mainWindow, TSLXBusComm *link);

    void Show() override;
    void Close() override;
    void SetStatus(const QString &text, bool error) override;
    void SetTotalPackages(int n) override;
    void SetCurrentPackage(int n) override;
    TProgressState ProgressState() const override { return state; }
    /// Returns when "&OK" (or "Cancel") closes the dialog; waits on a nested event loop.
    void ShowErrorAndWait(const QString &text) override;

    void OKBtnClick();
    void CancelBtnClick();

signals:
    /// The operator closed the dialog with "&OK" or "Cancel".
    void Acknowledged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void CreateLayout();
    QLabel *AddBox(int y, const QString &captionName, const QString &caption, const QString &valueName,
                   int valueLeft, int valuePixels);
    void SetStatusColour(const QColor &colour);

    QWidget *mainWindow;
    TSLXBusComm *link;
    TProgressState state = TProgressState::Closed;
    QLabel *StatusLabel = nullptr;
    QLabel *CurrentLabel = nullptr;
    QLabel *TotalLabel = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
