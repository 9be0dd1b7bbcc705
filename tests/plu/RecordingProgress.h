#pragma once
// A progress sink for the transfer tests: records what the operator would have seen, answers
// every error with "&OK" at once, and can press "Cancel" while a chosen package is on the line.

#include "link/ProgressSink.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TSLXBusComm;

class TRecordingProgress : public IProgressSink {
public:
    /// link is the one Cancel presses; it may be null when CancelAtPackage is never used.
    explicit TRecordingProgress(TSLXBusComm *link = nullptr) : link(link) {}

    void Show() override;
    void Close() override;
    void SetStatus(const QString &text, bool error) override;
    void SetTotalPackages(int n) override;
    void SetCurrentPackage(int n) override;
    TProgressState ProgressState() const override { return state; }
    void ShowErrorAndWait(const QString &text) override;

    /// Presses "Cancel" during the exchange of this package (0: never).
    int CancelAtPackage = 0;
    /// Called from SetCurrentPackage before anything else, to look at the state at that moment.
    std::function<void(int)> OnPackage;

    QStringList Statuses;      ///< normal statuses shown, in order
    QStringList Errors;        ///< error statuses shown (not those ignored after Cancel)
    std::vector<int> Packages; ///< every current package set
    int TotalPackages = -1;
    bool Visible = false;
    int ShowCount = 0;
    bool CancelPressed = false;

private:
    void PressCancel();

    TSLXBusComm *link;
    TProgressState state = TProgressState::Closed;
};
