#include "plu/RecordFile.h"

#include "platform/FileError.h"
#include "platform/GbkText.h"
#include "plu/PLUText.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes bytes with one descriptor opened with flags; EInOutError for the failing call.
// Returns false when the file already existed and flags asked for a new one.
bool WriteTo(const QString &path, int flags, const QByteArray &bytes)
{
    QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), flags | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST && (flags & O_EXCL) != 0)
        return false;
    if (fd < 0)
        throw EInOutError::FromErrno(errno);
    const char *p = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    int err = 0;
    while (left > 0 && err == 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno != EINTR)
            err = errno;
        else if (n == 0)
            err = EIO; // a device that takes nothing would otherwise spin here
        else if (n > 0) {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        if ((flags & O_EXCL) != 0)
            ::unlink(name.constData()); // no half-written header left behind
        throw EInOutError::FromErrno(err);
    }
    return true;
}

} // namespace

QString RecordFilePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Record.txt"));
}

void CreateRecordFile(const QString &folder)
{
    WriteTo(RecordFilePath(folder), O_CREAT | O_EXCL,
            GbkText::Encode(QString::fromUtf8("重量\t单重\t数量\r\n")));
}

void AppendRecordLine(const QString &folder, const QString &weight, const QString &unitWeight,
                      const QString &quantity)
{
    CreateRecordFile(folder);
    QString line = TrimBlanks(weight) + u'\t' + TrimBlanks(unitWeight) + u'\t' + TrimBlanks(quantity) +
                   QStringLiteral("\r\n");
    WriteTo(RecordFilePath(folder), O_APPEND, GbkText::Encode(line));
}
