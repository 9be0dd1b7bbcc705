/*
 * Converts between a scale's raw memory bytes and program values. The decoders read a field at a
 * start offset from a byte span and produce hexadecimal text, a one's-complement or
 * two's-complement scaled number, GBK text, a BCD date or time as days since 30 December 1899, or
 * a big-endian double. The encoders write a QVariant into a field of width bytes at a position in
 * a buffer. Each entry point first checks with Fits that the field lies inside the span; if it
 * does not, it yields an empty result or 0, or returns false. EncodeByKind picks the encoder for a
 * kind code, and EncodeField runs it on a zeroed scratch field and copies that field into the
 * buffer.
 */
#include "link/Arvelencode.h"

#include "platform/GbkText.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// 2^63 is exactly representable as a double, while the largest int64 is not (it rounds up to
// 2^63), so magnitudes are compared against this bound.
constexpr double Int64Limit = 9223372036854775808.0; // 2^63

bool Fits(size_t size, int start, int count)
{
    // The negative checks come first; the sum is then taken in size_t, so start + count cannot
    // overflow int.
    return start >= 0 && count >= 0 && static_cast<size_t>(start) + static_cast<size_t>(count) <= size;
}

double Pow10(int decimals)
{
    return std::pow(10.0, decimals);
}

// Half to even without touching the floating-point environment.
double RoundHalfEven(double x)
{
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives floor -3, diff 0.5,
    // fmod(-3, 2) = -1, so the result is -2.
    double low = std::floor(x);
    double diff = x - low;
    if (diff > 0.5)
        return low + 1;
    if (diff < 0.5)
        return low;
    return std::fmod(low, 2.0) == 0 ? low : low + 1;
}

// The count bytes from start; callers have checked that they lie inside bytes.
TArvelencode::TBytes Field(TArvelencode::TBytes bytes, int start, int count)
{
    return bytes.subspan(static_cast<size_t>(start), static_cast<size_t>(count));
}

TArvelencode::TBuffer Field(TArvelencode::TBuffer buffer, int position, int width)
{
    return buffer.subspan(static_cast<size_t>(position), static_cast<size_t>(width));
}

std::uint64_t BigEndian(TArvelencode::TBytes field)
{
    // The first byte is the most significant: {0x01, 0x02} gives 258. Callers pass at most 8
    // bytes, so nothing is shifted out.
    std::uint64_t v = 0;
    for (std::uint8_t b : field)
        v = (v << 8) | b;
    return v;
}

int HexDigit(QChar c)
{
    char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Packs hexadecimal digits from the end of text into the field, last byte first. Returns false
// when a non-hexadecimal character stopped it (the bytes stored before it remain).
bool PackHex(const QString &text, TArvelencode::TBuffer buffer, int width, int position)
{
    // Digits are taken in pairs from the right end, and a lone leading digit forms a byte by
    // itself. "ABC" in a 2-byte field gives 0x0A 0xBC. Digits beyond the field are ignored
    // ("12345" in 2 bytes gives 0x23 0x45). Leading bytes that the text does not reach keep their
    // contents.
    qsizetype end = text.size();
    for (int b = position + width - 1; b >= position && end > 0; --b) {
        qsizetype begin = end >= 2 ? end - 2 : 0;
        int value = 0;
        for (qsizetype i = begin; i < end; ++i) {
            int d = HexDigit(text.at(i));
            if (d < 0)
                return false;
            value = value * 16 + d;
        }
        buffer[static_cast<size_t>(b)] = static_cast<std::uint8_t>(value);
        end = begin;
    }
    return true;
}

int Bcd(std::uint8_t byte)
{
    int high = byte >> 4;
    int low = byte & 0x0F;
    // 0x25 gives 25; a nibble above 9, as in 0x3A, gives -1.
    return high <= 9 && low <= 9 ? high * 10 + low : -1;
}

// Days since 30 December 1899 plus the fraction of the day; 0 when either part does not exist.
double DateTimeValue(int year, int month, int day, int hour, int minute, int second)
{
    // The -1 from Bcd on a non-BCD byte arrives here; QDate accepts negative years, so this check
    // is what turns such a field into 0.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return 0;
    QDate date(year, month, day);
    QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return 0;
    // The time part is a fraction of a day: 12:00:00 adds 0.5 and 06:00:00 adds 0.25.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

bool ToNumber(const QVariant &value, double &x)
{
    bool ok = false;
    // Strings are parsed with the default locale after trimming; group separators are refused, so
    // in the C locale "1,000" fails. Infinite or NaN results are refused as well.
    if (value.typeId() == QMetaType::QString) {
        QLocale locale;
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        x = locale.toDouble(value.toString().trimmed(), &ok);
    } else if (value.isValid() && value.canConvert<double>()) {
        x = value.toDouble(&ok);
    }
    return ok && std::isfinite(x);
}

bool IsInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

// The value times 10^decimals as a signed 64-bit integer, halves to even. Whole numbers with
// no decimals are taken exactly, so 64-bit values keep every bit.
bool ScaledInteger(const QVariant &value, int decimals, std::int64_t &n)
{
    // The exact path is taken only for integer types with 0 decimals; unsigned values above the
    // int64 maximum are refused.
    if (decimals == 0 && IsInteger(value)) {
        if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
            std::uint64_t u = value.toULongLong();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return false;
            n = static_cast<std::int64_t>(u);
        } else {
            n = value.toLongLong();
        }
        return true;
    }
    double x = 0;
    if (!ToNumber(value, x))
        return false;
    // "1.25" with 1 decimal becomes 12.5, which rounds to 12.
    double r = RoundHalfEven(x * Pow10(decimals));
    // Outside the 64-bit range the conversion would be undefined: refuse instead.
    if (!std::isfinite(r) || std::fabs(r) >= Int64Limit)
        return false;
    n = static_cast<std::int64_t>(r);
    return true;
}

QString TextOf(const QVariant &value)
{
    QString text = value.toString();
    // Text is cut at the first NUL character.
    qsizetype nul = text.indexOf(QChar(0));
    return nul >= 0 ? text.left(nul) : text;
}

} // namespace

void TArvelencode::BytesToHex(TBytes bytes, int start, QString &result, int count)
{
    result.clear();
    if (!Fits(bytes.size(), start, count))
        return;
    // Two lowercase digits per byte: {0xAB, 0x01} gives "ab01".
    static const char digits[] = "0123456789abcdef";
    for (std::uint8_t b : Field(bytes, start, count)) {
        result += QLatin1Char(digits[b >> 4]);
        result += QLatin1Char(digits[b & 0x0F]);
    }
}

void TArvelencode::DecodeComplement(TBytes bytes, int start, QVariant &result, int decimals, int count)
{
    result = QVariant();
    if (count < 1 || count > 8 || !Fits(bytes.size(), start, count))
        return;
    std::uint64_t v = BigEndian(Field(bytes, start, count));
    // The mask keeps only count bytes of the inverted value, so the result is never negative. FF
    // FE with count 2 and 1 decimal gives ~0xFFFE & 0xFFFF = 1, i.e. 0.1.
    std::uint64_t mask = count == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
    result = static_cast<double>(~v & mask) / Pow10(decimals);
}

void TArvelencode::DecodeSigned(TBytes bytes, int start, QVariant &result, int decimals, int count)
{
    result = QVariant();
    if (count < 1 || count > 8 || !Fits(bytes.size(), start, count))
        return;
    std::uint64_t v = BigEndian(Field(bytes, start, count));
    std::int64_t s = 0;
    // The top bit of the first byte is the sign: FF FE with count 2 is 65534 - 65536 = -2. Values
    // beyond 2^53 lose precision in the double.
    if (count < 8 && (bytes[static_cast<size_t>(start)] & 0x80) != 0)
        s = static_cast<std::int64_t>(v) - (std::int64_t{1} << (8 * count));
    else
        s = static_cast<std::int64_t>(v); // with 8 bytes the cast is the two's complement itself
    result = static_cast<double>(s) / Pow10(decimals);
}

void TArvelencode::BytesToText(TBytes bytes, int start, QString &result, int count)
{
    result.clear();
    if (!Fits(bytes.size(), start, count))
        return;
    QByteArray text;
    for (std::uint8_t b : Field(bytes, start, count)) {
        // Bytes stop at the first zero; what comes before it is decoded as GBK.
        if (b == 0)
            break;
        text += static_cast<char>(b);
    }
    result = GbkText::Decode(text);
}

double TArvelencode::DecodeDateTime(TBytes bytes, int start)
{
    if (!Fits(bytes.size(), start, 6))
        return 0;
    // Six BCD bytes: year (2000 plus two digits), month, day, hour, minute and second. A bad year
    // byte passes -1, which makes the result 0.
    auto at = [field = bytes.subspan(static_cast<size_t>(start))](size_t i) { return Bcd(field[i]); };
    int year = at(0);
    return DateTimeValue(year < 0 ? -1 : 2000 + year, at(1), at(2), at(3), at(4), at(5));
}

double TArvelencode::DecodeDate(TBytes bytes, int start)
{
    if (!Fits(bytes.size(), start, 3))
        return 0;
    auto at = [field = bytes.subspan(static_cast<size_t>(start))](size_t i) { return Bcd(field[i]); };
    int year = at(0);
    return DateTimeValue(year < 0 ? -1 : 2000 + year, at(1), at(2), 0, 0, 0);
}

double TArvelencode::DecodeTime(TBytes bytes, int start, int count)
{
    if (count < 2 || !Fits(bytes.size(), start, count))
        return 0;
    auto at = [field = bytes.subspan(static_cast<size_t>(start))](size_t i) { return Bcd(field[i]); };
    // The epoch day itself is used, so the result is only the fraction of the day: BCD 06 00 with
    // count 2 (no seconds byte) gives 0.25.
    return DateTimeValue(1899, 12, 30, at(0), at(1), count >= 3 ? at(2) : 0);
}

double TArvelencode::DecodeDouble(TBytes bytes, int start, int decimals)
{
    if (!Fits(bytes.size(), start, 8))
        return 0;
    // The eight bytes are read big-endian as an IEEE double and then divided; NaN or infinity
    // comes back as 0.
    double v = std::bit_cast<double>(BigEndian(Field(bytes, start, 8))) / Pow10(decimals);
    return std::isfinite(v) ? v : 0;
}

void TArvelencode::BytesToDigits(TBytes bytes, int start, QString &result, int count)
{
    BytesToHex(bytes, start, result, count);
    // StripDigits is applied to the lowercase hex that BytesToHex produced.
    result = StripDigits(result);
}

bool TArvelencode::EncodeHex(const QVariant &value, TBuffer buffer, int width, int position)
{
    if (!Fits(buffer.size(), position, width))
        return false;
    // PackHex's result is dropped: a bad character only stops the packing, and bytes it did not
    // reach keep their earlier contents.
    PackHex(TextOf(value).trimmed(), buffer, width, position);
    return true; // a bad digit only ends the packing early
}

bool TArvelencode::EncodeScaled(const QVariant &value, TBuffer buffer, int decimals, int width, int position)
{
    std::int64_t n = 0;
    if (!Fits(buffer.size(), position, width) || !ScaledInteger(value, decimals, n))
        return false;
    // Negative numbers print as the 16 digits of their two's complement.
    QString hex = QString::number(static_cast<std::uint64_t>(n), 16).toUpper();
    // The hex is padded to two digits per byte: 255 in a 3-byte field becomes "0000FF", written as
    // 00 00 FF.
    const qsizetype digits = qsizetype{2} * width;
    if (hex.size() < digits)
        hex = QString(digits - hex.size(), u'0') + hex;
    TBuffer field = Field(buffer, position, width);
    qsizetype digit = 0;
    for (std::uint8_t &byte : field) {
        int high = HexDigit(hex.at(digit++));
        int low = HexDigit(hex.at(digit++));
        byte = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

bool TArvelencode::EncodeText(const QVariant &value, TBuffer buffer, int width, int position)
{
    if (!Fits(buffer.size(), position, width))
        return false;
    QByteArray bytes = GbkText::Encode(TextOf(value));
    TBuffer field = Field(buffer, position, width);
    // Text longer than the field is cut, with no terminator. Shorter text gets a single 0 after
    // it, and the bytes past that are left as they were.
    size_t n = std::min(static_cast<size_t>(bytes.size()), field.size());
    std::copy(bytes.constBegin(), bytes.constBegin() + static_cast<qsizetype>(n), field.begin());
    if (n < field.size())
        field[n] = 0;
    return true;
}

bool TArvelencode::EncodeNothing(const QVariant &, TBuffer, int, int, int)
{
    return true;
}

bool TArvelencode::EncodeFilledHex(const QVariant &value, TBuffer buffer, int width, int position)
{
    if (!Fits(buffer.size(), position, width))
        return false;
    QString text = TextOf(value);
    // Leading zeros become F before packing: "0012" in 2 bytes gives FF 12.
    for (qsizetype i = 0; i < text.size() && text.at(i) == u'0'; ++i)
        text[i] = u'F';
    return PackHex(text, buffer, width, position);
}

QString TArvelencode::StripDigits(const QString &text)
{
    qsizetype zeros = 0;
    while (zeros < text.size() && text.at(zeros) == u'0')
        ++zeros;
    // Leading '0' characters are dropped, then the leading uppercase 'F' characters become '0':
    // "00F12" gives "F12" and then "012".
    QString result = text.mid(zeros);
    for (qsizetype i = 0; i < result.size() && result.at(i) == u'F'; ++i)
        result[i] = u'0';
    return result;
}

bool TArvelencode::EncodeByKind(std::uint8_t kind, const QVariant &value, TBuffer buffer, int &position,
                                int width, int decimals)
{
    bool ok = false;
    try {
        switch (kind) {
        case fkHex:
            ok = EncodeHex(value, buffer, width, position);
            break;
        case fkFilledHex:
            ok = EncodeFilledHex(value, buffer, width, position);
            break;
        case fkScaled:
            ok = EncodeScaled(value, buffer, decimals, width, position);
            break;
        case fkText:
            ok = EncodeText(value, buffer, width, position);
            break;
        case fkReserved:
            // A reserved field writes nothing and succeeds.
            ok = EncodeNothing(value, buffer, decimals, width, position);
            break;
        default:
            // An unknown kind code fails the field.
            ok = false;
            break;
        }
    } catch (...) {
        ok = false; // an encoder's error is a failed field, never the caller's exception
    }
    // The position advances even when the field failed, so the fields that follow keep their
    // offsets.
    if (AutoAdvance)
        position += width;
    return ok;
}

bool TArvelencode::EncodeField(std::uint8_t kind, const QVariant &value, TBuffer buffer, int &position,
                               int width, int decimals)
{
    bool ok = false;
    if (Fits(buffer.size(), position, width)) {
        // The encoder writes into a zeroed width-byte copy, so bytes it leaves alone come out 0.
        // The whole copy then replaces the target field, even when encoding failed. A field that
        // does not fit leaves the buffer untouched and returns false, though the position still
        // advances.
        std::vector<std::uint8_t> field(static_cast<size_t>(width), 0);
        int fieldPosition = 0;
        // fieldPosition is local: EncodeByKind's advance of it is discarded, and only the advance
        // below moves the caller's position.
        ok = EncodeByKind(kind, value, field, fieldPosition, width, decimals);
        std::copy(field.begin(), field.end(), buffer.begin() + position);
    }
    if (AutoAdvance)
        position += width;
    return ok;
}
