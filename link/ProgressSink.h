#pragma once
// What a transfer sequence tells the operator while it runs: the progress dialog's operations.
// The dialog implements it in kv8manager, a progress line in kv8cli, a recorder in the tests.

#include <QString>
#include <cstdint>

enum class TProgressState : std::uint8_t { Running = 0, ErrorShown = 1, Closed = 2 };

class IProgressSink {
public:
    virtual ~IProgressSink() = default;

    /// Shows the progress; sets both package numbers to 0 and the state to Running.
    virtual void Show() = 0;
    /// Hides the progress. Closing what is hidden does nothing more.
    virtual void Close() = 0;
    /// Ignored while Closed. A normal status sets Running; an error status sets ErrorShown.
    virtual void SetStatus(const QString &text, bool error) = 0;
    virtual void SetTotalPackages(int n) = 0;
    virtual void SetCurrentPackage(int n) = 0;
    virtual TProgressState ProgressState() const = 0;
    /// Shows text as an error and returns once the operator has acknowledged it; returns at once
    /// when the progress is already Closed (after Cancel).
    virtual void ShowErrorAndWait(const QString &text) = 0;
};
