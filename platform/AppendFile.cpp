#include "platform/AppendFile.h"

#include "platform/FileError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AppendFile {

namespace {

// Writes every byte; the errno value of the failing call, or 0.
int WriteAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    auto left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO; // a device that takes nothing would otherwise spin here
        p += n;
        left -= static_cast<size_t>(n);
    }
    return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

} // namespace

void Append(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw EInOutError::FromErrno(errno);
    struct stat before {};
    int err = ::fstat(fd, &before) != 0 ? errno : 0;
    if (err == 0) {
        err = WriteAll(fd, bytes);
        if (err != 0)
            (void)::ftruncate(fd, before.st_size); // best effort: the error below is what counts
    }
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        throw EInOutError::FromErrno(err);
}

} // namespace AppendFile
