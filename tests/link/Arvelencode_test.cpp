/*
 * Tests the field codec. EncodeField picks an encoder by field kind, writes a fixed width at a
 * position, and advances that position by the width even when the field fails. The decoders read
 * signed, complemented, IEEE double, hexadecimal, text, BCD date and time fields back from a byte
 * vector. Bad input yields an invalid value or 0 rather than an exception. The encoders read
 * QLocale's process-wide default, so tests that change it set it back.
 */
#include "link/Arvelencode.h"

#include <QDate>
#include <QLocale>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One encoder case: the kind, the input, the width and decimals, the bytes expected in the field,
// and whether EncodeField should report success.
struct EncodeCase {
    const char *name;
    std::uint8_t kind;
    QVariant value;
    int width;
    int decimals;
    Bytes expected;
    bool ok;
};

// Each case encodes at position 0 of a buffer pre-filled with 0xEE, so bytes the field must not
// touch and the zeros of a failed field both show.
TEST(Arvelencode, EncodeFieldCases)
{
    // The scaled cases show the value times 10^decimals, rounded half to even, written as
    // hexadecimal digits that are right-aligned and cut from the right. For example, 200000.00
    // with two decimals is 20000000 = 0x1312D00, and three bytes keep 13 12 D0. Negative values
    // use 64-bit two's complement, so -100 in three bytes keeps FF FF FF. Hex fields cut from the
    // left instead. Filled hex turns leading zeros into F.
    const EncodeCase cases[] = {
        {"zero", fkScaled, 0, 4, 0, {0x00, 0x00, 0x00, 0x00}, true},
        {"1250", fkScaled, 1250, 3, 0, {0x00, 0x04, 0xE2}, true},
        {"12.5 two decimals", fkScaled, 12.5, 3, 2, {0x00, 0x04, 0xE2}, true},
        {"2.5 half to even", fkScaled, 2.5, 1, 0, {0x02}, true},
        {"3.5 half to even", fkScaled, 3.5, 1, 0, {0x04}, true},
        {"13.5 half to even", fkScaled, 13.5, 1, 0, {0x0E}, true},
        {"2.51 rounds up", fkScaled, 2.51, 1, 0, {0x03}, true},
        {"too long keeps leading digits", fkScaled, 0x12345, 2, 0, {0x12, 0x34}, true},
        {"200000.00 in three bytes", fkScaled, 200000.0, 3, 2, {0x13, 0x12, 0xD0}, true},
        {"negative in width 3", fkScaled, -100, 3, 0, {0xFF, 0xFF, 0xFF}, true},
        {"negative in width 8", fkScaled, -2, 8, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, true},
        {"unsigned 32-bit stamp",
         fkScaled,
         QVariant::fromValue<quint32>(0xFEDCBA98u),
         4,
         0,
         {0xFE, 0xDC, 0xBA, 0x98},
         true},
        {"64-bit integer exact",
         fkScaled,
         QVariant::fromValue<qlonglong>(0x0123456789ABCDEFLL),
         8,
         0,
         {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
         true},
        {"numeric text", fkScaled, QString(" 300 "), 4, 0, {0x00, 0x00, 0x01, 0x2C}, true},
        {"not a number", fkScaled, QString("abc"), 3, 0, {0x00, 0x00, 0x00}, false},
        {"invalid variant", fkScaled, QVariant(), 2, 0, {0x00, 0x00}, false},
        {"too large for 64 bits", fkScaled, 1e30, 2, 0, {0x00, 0x00}, false},
        {"infinity", fkScaled, std::numeric_limits<double>::infinity(), 2, 0, {0x00, 0x00}, false},
        {"hex 1234", fkHex, QString("1234"), 3, 0, {0x00, 0x12, 0x34}, true},
        {"hex 12345 drops lead", fkHex, QString("12345"), 2, 0, {0x23, 0x45}, true},
        {"hex odd digit", fkHex, QString(" 123 "), 3, 0, {0x00, 0x01, 0x23}, true},
        {"hex bad pair stops", fkHex, QString("1x34"), 3, 0, {0x00, 0x00, 0x34}, true},
        {"filled hex", fkFilledHex, QString("00123"), 3, 0, {0x0F, 0xF1, 0x23}, true},
        {"filled hex all zeros", fkFilledHex, QString("000"), 2, 0, {0x0F, 0xFF}, true},
        {"filled hex bad char", fkFilledHex, QString("1 23"), 3, 0, {0x00, 0x00, 0x23}, false},
        {"text ABC width 3", fkText, QString("ABC"), 3, 0, {0x41, 0x42, 0x43}, true},
        {"text ABC width 4", fkText, QString("ABC"), 4, 0, {0x41, 0x42, 0x43, 0x00}, true},
        {"text ends at NUL", fkText, QString("AB") + QChar(0) + "C", 4, 0, {0x41, 0x42, 0x00, 0x00}, true},
        {"reserved writes zeros", fkReserved, 77, 2, 0, {0x00, 0x00}, true},
        {"kind 3", 3, 5, 2, 0, {0x00, 0x00}, false},
        {"kind 5", 5, 5, 2, 0, {0x00, 0x00}, false},
        {"kind 7", 7, 5, 2, 0, {0x00, 0x00}, false},
        {"kind 9", 9, 5, 2, 0, {0x00, 0x00}, false},
        {"kind 255", 255, 5, 2, 0, {0x00, 0x00}, false},
    };
    QLocale::setDefault(QLocale::c());
    TArvelencode codec;
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint8_t, 10> buffer;
        buffer.fill(0xEE);
        int position = 0;
        EXPECT_EQ(codec.EncodeField(c.kind, c.value, buffer, position, c.width, c.decimals), c.ok);
        // The position moves by the width whether or not the field succeeded.
        EXPECT_EQ(position, c.width);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + c.width), c.expected);
        // The byte after the field must keep its 0xEE fill.
        EXPECT_EQ(buffer[static_cast<size_t>(c.width)], 0xEE);
    }
}

TEST(Arvelencode, EncodeFieldPositionAndBounds)
{
    TArvelencode codec;
    std::uint8_t dataBuffer[65];
    std::fill(std::begin(dataBuffer), std::end(dataBuffer), 0xEE);

    int position = 1;
    EXPECT_TRUE(codec.EncodeField(fkScaled, 1250, dataBuffer, position, 3, 0));
    EXPECT_EQ(position, 4);
    EXPECT_EQ(Bytes(dataBuffer, dataBuffer + 5), (Bytes{0xEE, 0x00, 0x04, 0xE2, 0xEE}));

    // A field that would run past the buffer writes nothing, fails, and still advances.
    position = 63;
    // Three bytes from 63 would reach 66 in a 65-byte buffer.
    EXPECT_FALSE(codec.EncodeField(fkScaled, 1, dataBuffer, position, 3, 0));
    EXPECT_EQ(position, 66);
    EXPECT_EQ(dataBuffer[63], 0xEE);
    EXPECT_EQ(dataBuffer[64], 0xEE);

    // With AutoAdvance off, the caller moves the position itself.
    codec.AutoAdvance = false;
    position = 0;
    EXPECT_TRUE(codec.EncodeField(fkScaled, 1, dataBuffer, position, 2, 0));
    EXPECT_EQ(position, 0);
}

TEST(Arvelencode, EncodeScaledTextUsesLocaleSeparator)
{
    // The default locale is process-wide, so this test restores it at its end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TArvelencode codec;
    std::array<std::uint8_t, 3> buffer{};
    int position = 0;
    // "12,5" is 12.5 under the German separator. With two decimals it gives 1250 = 0x04E2.
    EXPECT_TRUE(codec.EncodeField(fkScaled, QString("12,5"), buffer, position, 3, 2));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), (Bytes{0x00, 0x04, 0xE2}));
    QLocale::setDefault(QLocale::c());
}

TEST(Arvelencode, NumberDecoders)
{
    TArvelencode codec;
    const Bytes bytes{0x00, 0x01, 0xF4, 0xFF, 0xFE};
    QVariant v;
    // 00 01 F4 is 500. The same bytes with two decimals give 5.00.
    codec.DecodeSigned(bytes, 0, v, 0, 3);
    EXPECT_DOUBLE_EQ(v.toDouble(), 500);
    codec.DecodeSigned(bytes, 0, v, 2, 3);
    EXPECT_DOUBLE_EQ(v.toDouble(), 5);
    codec.DecodeSigned(bytes, 3, v, 0, 2); // two's complement
    EXPECT_DOUBLE_EQ(v.toDouble(), -2);
    // Eight FF bytes are -1, and one decimal gives -0.1.
    codec.DecodeSigned(Bytes(8, 0xFF), 0, v, 1, 8);
    EXPECT_DOUBLE_EQ(v.toDouble(), -0.1);
    // DecodeComplement inverts each byte before reading. FF FE becomes 00 01 = 1, and FE 0B
    // becomes 01 F4 = 500, which one decimal makes 50.
    codec.DecodeComplement(bytes, 3, v, 0, 2); // 00 01
    EXPECT_DOUBLE_EQ(v.toDouble(), 1);
    codec.DecodeComplement(Bytes{0xFE, 0x0B}, 0, v, 1, 2); // 01 F4
    EXPECT_DOUBLE_EQ(v.toDouble(), 50);

    // Counts outside 1..8 or fields past the end decode nothing.
    codec.DecodeSigned(Bytes(9, 0), 0, v, 0, 9);
    EXPECT_FALSE(v.isValid());
    // Three bytes from index 3 would run past the five-byte input.
    codec.DecodeSigned(bytes, 3, v, 0, 3);
    EXPECT_FALSE(v.isValid());

    // The eight bytes are a big-endian IEEE 754 double. NaN and infinity decode as 0.
    EXPECT_DOUBLE_EQ(codec.DecodeDouble(Bytes{0x40, 0x29, 0, 0, 0, 0, 0, 0}, 0, 1), 1.25); // 12.5 / 10
    EXPECT_EQ(codec.DecodeDouble(Bytes{0x7F, 0xF8, 0, 0, 0, 0, 0, 0}, 0, 0), 0);           // NaN
    EXPECT_EQ(codec.DecodeDouble(Bytes{0x7F, 0xF0, 0, 0, 0, 0, 0, 0}, 0, 0), 0);           // infinity
}

TEST(Arvelencode, TextAndDigitDecoders)
{
    TArvelencode codec;
    QString s;
    // BytesToHex gives two lower-case digits per byte. BytesToDigits drops the leading zero, and
    // the lower-case f digits stay.
    codec.BytesToHex(Bytes{0x0F, 0xF1, 0x23, 0xAB}, 0, s, 3);
    EXPECT_EQ(s, "0ff123");
    codec.BytesToDigits(Bytes{0x0F, 0xF1, 0x23}, 0, s, 3);
    EXPECT_EQ(s, "ff123");
    // Text stops at the first zero byte. The count limits how many bytes are read from the offset.
    codec.BytesToText(Bytes{0x41, 0x42, 0x00, 0x43, 0x44}, 0, s, 5);
    EXPECT_EQ(s, "AB");
    codec.BytesToText(Bytes{0x41, 0x42, 0x43}, 1, s, 2);
    EXPECT_EQ(s, "BC");
    codec.BytesToText(Bytes{0xC6, 0xBB, 0xB9, 0xFB}, 0, s, 4); // GBK
    EXPECT_EQ(s, QString::fromUtf8("苹果"));

    const struct {
        const char *in;
        const char *out;
    } strip[] = {{"00123", "123"}, {"000", ""},    {"FF12F", "0012F"},
                 {"0FF1", "001"},  {"ff1", "ff1"}, {"", ""}};
    for (const auto &c : strip)
        EXPECT_EQ(TArvelencode::StripDigits(c.in), QString(c.out)) << c.in;
}

// Dates decode as a day count from 30 December 1899, with the time of day as a fraction.
double Days(int y, int m, int d)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

TEST(Arvelencode, DateAndTimeDecoders)
{
    TArvelencode codec;
    // Each byte is BCD, so 24 03 15 is 15 March 2024. Invalid digits, dates or hours give 0.
    EXPECT_EQ(codec.DecodeDate(Bytes{0x24, 0x03, 0x15}, 0), Days(2024, 3, 15));
    EXPECT_EQ(codec.DecodeDate(Bytes{0x24, 0x13, 0x01}, 0), 0); // month 13
    EXPECT_EQ(codec.DecodeDate(Bytes{0x23, 0x02, 0x29}, 0), 0); // no 29 February 2023
    EXPECT_EQ(codec.DecodeDate(Bytes{0x24, 0x0A, 0x01}, 0), 0); // 0A is not BCD
    EXPECT_EQ(codec.DecodeDate(Bytes{0x24, 0x02, 0x29}, 0), Days(2024, 2, 29));
    EXPECT_DOUBLE_EQ(codec.DecodeDateTime(Bytes{0x24, 0x03, 0x15, 0x12, 0x00, 0x00}, 0),
                     Days(2024, 3, 15) + 0.5);
    EXPECT_EQ(codec.DecodeDateTime(Bytes{0x24, 0x03, 0x15, 0x24, 0x00, 0x00}, 0), 0); // hour 24
    // 06:00 is a quarter of a day. With a count of 2, the 30 seconds are not read.
    EXPECT_DOUBLE_EQ(codec.DecodeTime(Bytes{0x06, 0x00, 0x30}, 0, 2), 0.25);          // seconds not read
    // 36 seconds is 36 / 86400 of a day.
    EXPECT_DOUBLE_EQ(codec.DecodeTime(Bytes{0x00, 0x00, 0x36}, 0, 3), 36.0 / 86400);
    EXPECT_EQ(codec.DecodeTime(Bytes{0x12, 0x60}, 0, 2), 0); // minute 60
    EXPECT_EQ(codec.DecodeDate(Bytes{0x24, 0x03}, 0), 0);    // short input
}

// Slots are virtual: a subclass that replaces the scaled encoder changes what EncodeField
// stores, and an exception from it becomes a failed field.
TEST(Arvelencode, EncodeByKindUsesVirtualSlotsAndSwallowsErrors)
{
    // The override writes 0x5A into the buffer it is given and then throws, to show what
    // EncodeField does with a partly written field.
    struct Throwing : TArvelencode {
        bool EncodeScaled(const QVariant &, TBuffer buffer, int, int, int position) override
        {
            buffer[static_cast<size_t>(position)] = 0x5A;
            throw std::runtime_error("boom");
        }
    } codec;
    std::array<std::uint8_t, 2> buffer{};
    int position = 0;
    // The exception becomes false, and the position still advances by the width.
    EXPECT_FALSE(codec.EncodeField(fkScaled, 1, buffer, position, 2, 0));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(buffer[0], 0x5A); // the partial result is still copied
}

} // namespace
