#pragma once
// Ctrl-C (SIGINT) as the progress dialog's "Cancel". The signal handler only writes a byte to a
// pipe; a notifier on the event loop, which the link runs while it waits for the scale, then
// calls the cancel action, so the wait ends at once. A second SIGINT ends the program as usual.

#include <QSocketNotifier>
#include <functional>
#include <memory>

class TSignalCancel {
public:
    /// Takes over SIGINT until destroyed; only one may live at a time.
    explicit TSignalCancel(std::function<void()> onCancel);
    ~TSignalCancel();
    TSignalCancel(const TSignalCancel &) = delete;
    TSignalCancel &operator=(const TSignalCancel &) = delete;

private:
    void Drain();

    std::function<void()> onCancel;
    int pipeFds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
};
