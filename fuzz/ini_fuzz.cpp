// INI files: any bytes read as an INI file; writing one key keeps every other line's bytes,
// reading the key back gives the value written, and writing it again changes nothing.
//
// Input: the file's bytes, then a 0 byte, then the section, key and value (taken from a safe
// alphabet, as the program's own keys and values are).

#include "FuzzSupport.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <cstring>

namespace {

QString Pick(const QByteArray &bytes, const char *alphabet)
{
    const auto size = static_cast<unsigned char>(std::strlen(alphabet));
    QString text(bytes.size(), u' ');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [&](char c) { return QLatin1Char(alphabet[static_cast<unsigned char>(c) % size]); });
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\0');
    if (split < 0 || input.size() - split < 4)
        return 0;
    const QByteArray tail = input.mid(split + 1);
    const qsizetype third = tail.size() / 3;
    const QString section = Pick(tail.left(third), "abcXYZ019 _.");
    const QString key = Pick(tail.mid(third, third), "abcXYZ019 _.");
    const QString value = Pick(tail.mid(2 * third), "abcXYZ019 _.,-");
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return 0;

    const QString path = FuzzSupport::WriteScratch("fuzz.ini", input.left(split));
    TIniFile ini(path);
    ini.ReadString(section, key, QString());
    ini.WriteString(section, key, value);
    const QByteArray written = FuzzSupport::ReadScratch(path);
    const TIniFile reread(path);
    FUZZ_CHECK(reread.ReadString(section, key, QStringLiteral("<none>")) == value.trimmed());
    TIniFile again(path);
    again.WriteString(section, key, value);
    FUZZ_CHECK(FuzzSupport::ReadScratch(path) == written);
    // Every line of the original is still there, byte for byte, but the one written.
    const QList<QByteArray> before = input.left(split).split('\n');
    const QByteArray after = '\n' + QByteArray(written).replace("\r\n", "\n") + '\n';
    int missing = 0;
    for (QByteArray line : before) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && line.startsWith("\xEF\xBB\xBF") == false &&
            !after.contains('\n' + line + '\n'))
            ++missing;
    }
    FUZZ_CHECK(missing <= 1);
    return 0;
}
