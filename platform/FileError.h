#pragma once
// File and settings errors, raised with the texts the operator sees in the error box.

#include <QString>
#include <stdexcept>

/// A file could not be opened, read, created or written. The message is the operator's text:
/// "File not found", "File access denied", "Disk full", "Invalid filename" or "I/O error %d".
class EInOutError : public std::runtime_error {
public:
    EInOutError(int errorCode, const QString &message);
    int ErrorCode() const { return errorCode; }
    QString Text() const { return QString::fromUtf8(what()); }

    /// Builds the error for a failed system call from its errno value.
    static EInOutError FromErrno(int errnoValue);

private:
    int errorCode;
};

/// Runs fileOperation; an EInOutError it raises comes out again with a text that says what was
/// being done to which file, e.g. "Cannot open /shop/prices.SLX: File not found", since the
/// reason alone does not tell the operator which file is meant.
template <typename F> void NamingFile(const QString &doing, const QString &path, F &&fileOperation)
{
    try {
        fileOperation();
    } catch (const EInOutError &e) {
        throw EInOutError(e.ErrorCode(), QStringLiteral("%1 %2: %3").arg(doing, path, e.Text()));
    }
}

/// A settings file could not be written: "Unable to write to %s" with the file's path.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString &path);
    QString Text() const { return QString::fromUtf8(what()); }
};
