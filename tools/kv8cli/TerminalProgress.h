#pragma once
// The progress of an exchange on a terminal stream: the status and "n/total" on one line that
// updates in place on a terminal, or a plain line per change otherwise (a log or a pipe).
// Errors are printed on a line of their own; no operator is there to acknowledge them.

#include "link/ProgressSink.h"

#include <QString>
#include <QStringList>
#include <cstdio>

class TTerminalProgress : public IProgressSink {
public:
    /// Writes to out, which stays owned by the caller.
    explicit TTerminalProgress(std::FILE *out);

    void Show() override;
    void Close() override;
    void SetStatus(const QString &text, bool error) override;
    void SetTotalPackages(int n) override;
    void SetCurrentPackage(int n) override;
    TProgressState ProgressState() const override { return state; }
    /// Prints the error and returns at once, as if acknowledged.
    void ShowErrorAndWait(const QString &text) override;

    /// What the dialog's "Cancel" does to the progress (the caller cancels the link): closes it,
    /// so the failing step's error text is not shown.
    void PressCancel();
    bool Cancelled() const { return cancelled; }
    /// While held, error lines wait for ReleaseErrors, so that what happens after the exchange
    /// (closing the port) can report first and the exchange's own message stays last.
    void HoldErrors() { holding = true; }
    void ReleaseErrors();

private:
    void Render();
    void EndLine();
    void PrintLine(const QString &text);

    std::FILE *out;
    bool terminal;
    TProgressState state = TProgressState::Closed;
    QString status;
    int total = 0;
    int current = 0;
    bool lineOpen = false;
    int lineWidth = 0;
    bool cancelled = false;
    bool holding = false;
    QStringList heldErrors;
};
