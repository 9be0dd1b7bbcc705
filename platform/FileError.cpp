/*
 * Builds the file and settings exceptions; FromErrno maps the errno value of a failed system call
 * to one of the operator's texts and keeps that value as the error code.
 */
#include "platform/FileError.h"

#include <cerrno>

EInOutError::EInOutError(int code, const QString &message)
    : std::runtime_error(message.toStdString()), errorCode(code)
{
}

EInOutError EInOutError::FromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return {errnoValue, QStringLiteral("File not found")};
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return {errnoValue, QStringLiteral("File access denied")};
    case ENOSPC:
    case EDQUOT:
        return {errnoValue, QStringLiteral("Disk full")};
    case EINVAL:
    case ENAMETOOLONG:
    case ENOTDIR:
        return {errnoValue, QStringLiteral("Invalid filename")};
    default:
        // Any other value keeps its number in the text, e.g. errno 5 gives "I/O error 5".
        return {errnoValue, QStringLiteral("I/O error %1").arg(errnoValue)};
    }
}

EIniFileException::EIniFileException(const QString &path)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(path).toStdString())
{
}
