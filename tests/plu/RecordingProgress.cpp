#include "RecordingProgress.h"

#include "link/SLXBusComm.h"

#include <QMetaObject>

void TRecordingProgress::Show()
{
    Visible = true;
    ++ShowCount;
    SetTotalPackages(0);
    SetCurrentPackage(0);
    state = TProgressState::Running;
}

void TRecordingProgress::Close()
{
    Visible = false;
}

void TRecordingProgress::SetStatus(const QString &text, bool error)
{
    if (state == TProgressState::Closed)
        return;
    (error ? Errors : Statuses).append(text);
    state = error ? TProgressState::ErrorShown : TProgressState::Running;
}

void TRecordingProgress::SetTotalPackages(int n)
{
    TotalPackages = n;
}

void TRecordingProgress::SetCurrentPackage(int n)
{
    if (OnPackage)
        OnPackage(n);
    if (n != 0)
        Packages.push_back(n);
    if (n != 0 && n == CancelAtPackage)
        PressCancel();
}

void TRecordingProgress::ShowErrorAndWait(const QString &text)
{
    SetStatus(text, true);
    if (state == TProgressState::Closed)
        return;
    Close(); // "&OK"
    state = TProgressState::Closed;
}

void TRecordingProgress::PressCancel()
{
    // The button can only be pressed while the link waits and dispatches events; a Cancel
    // before that wait starts would be forgotten by it. Queued, it lands inside the wait.
    QMetaObject::invokeMethod(
        link,
        [this] {
            CancelPressed = true;
            link->Cancel();
            Close();
            state = TProgressState::Closed;
        },
        Qt::QueuedConnection);
}
