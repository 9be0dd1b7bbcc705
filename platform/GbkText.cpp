#include "platform/GbkText.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

// Converts with glibc's iconv; on an unconvertible sequence emits `replacement` and skips one
// input unit (one byte of GBK, one UTF-8 character) so conversion always finishes.
QByteArray Convert(const char *to, const char *from, const QByteArray &in, const QByteArray &replacement,
                   bool skipUtf8Char)
{
    iconv_t cd = iconv_open(to, from);
    if (reinterpret_cast<std::intptr_t>(cd) == -1) // iconv_open reports failure as (iconv_t)-1
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char buffer[1024];
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: replace one unit and go on.
        out.append(replacement);
        size_t skip = 1;
        if (skipUtf8Char) {
            auto lead = static_cast<unsigned char>(*inPtr);
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            skip = std::min(skip, inLeft);
        }
        inPtr += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

} // namespace

namespace GbkText {

QString Decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QByteArray utf8 = Convert("UTF-8", "GBK", bytes, QByteArray("\xEF\xBF\xBD"), false);
    return QString::fromUtf8(utf8);
}

bool CanEncode(const QString &text)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (reinterpret_cast<std::intptr_t>(cd) == -1)
        return false;
    QByteArray in = text.toUtf8();
    // A lone surrogate cannot even become UTF-8; Qt writes it as U+FFFD, which GBK lacks too.
    char *inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    bool ok = true;
    char buffer[256];
    while (ok && inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) && errno != E2BIG)
            ok = false;
    }
    iconv_close(cd);
    return ok;
}

QByteArray Encode(const QString &text)
{
    return Convert("GBK", "UTF-8", text.toUtf8(), QByteArray("?"), true);
}

} // namespace GbkText
