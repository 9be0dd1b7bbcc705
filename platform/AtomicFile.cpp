#include "platform/AtomicFile.h"

#include "platform/FileError.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

void Write(const QString &path, const QByteArray &bytes)
{
    QByteArray target = QFile::encodeName(path);
    // The rename would replace a file its owner made read-only (or one we may not write) as
    // readily as any other; refuse it as writing it in place would be refused.
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0 &&
        ((existing.st_mode & 0222) == 0 || ::access(target.constData(), W_OK) != 0))
        throw EInOutError::FromErrno(EACCES);
    QByteArray tmp = target + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        throw EInOutError::FromErrno(errno);
    // Keep the permissions of the file we replace, or the usual ones for a new file.
    struct stat st {};
    mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    fchmod(fd, mode);

    const char *p = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    int err = 0;
    while (left > 0 && err == 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && std::rename(tmp.constData(), target.constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tmp.constData());
        throw EInOutError::FromErrno(err);
    }
}

} // namespace AtomicFile
