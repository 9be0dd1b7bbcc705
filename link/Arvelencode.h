#pragma once
// The field codec: converts values between the program's types and the byte fields of the
// scale's memory (big-endian numbers scaled by a power of ten, packed hexadecimal digits,
// fixed-width text, BCD dates and times, big-endian IEEE doubles). Pure: no state beyond
// AutoAdvance, no input or output, and no operation throws to its caller.
//
// Source bytes are read-only spans, target buffers writable spans (the link's DataBuffer
// converts to one directly). A field that does not lie wholly inside its bytes decodes as
// nothing (0, an empty text or an invalid variant) and encodes nothing.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <span>

/// Field kinds; every other value encodes nothing.
enum TFieldKind : std::uint8_t {
    fkHex = 0,
    fkFilledHex = 1,
    fkScaled = 2,
    fkText = 4,
    fkReserved = 8,
};

class TArvelencode {
public:
    using TBytes = std::span<const std::uint8_t>;
    using TBuffer = std::span<std::uint8_t>;

    TArvelencode() = default;
    virtual ~TArvelencode() = default;

    /// When true (as constructed), EncodeField and EncodeByKind advance the position by the width.
    bool AutoAdvance = true;

    // Decoders and encoders, in slot order; EncodeByKind dispatches to slots 9..13.

    /// Slot 0: count bytes from start, two lower-case hexadecimal digits each, no separators.
    virtual void BytesToHex(TBytes bytes, int start, QString &result, int count);
    /// Slot 1: each byte complemented, read as an unsigned big-endian number (count 1..8),
    /// divided by 10^decimals; a double.
    virtual void DecodeComplement(TBytes bytes, int start, QVariant &result, int decimals, int count);
    /// Slot 2: count bytes (1..8) as a big-endian number divided by 10^decimals; a double. With
    /// the top bit of the first byte set the number is read as two's complement, so FF FE gives -2.
    virtual void DecodeSigned(TBytes bytes, int start, QVariant &result, int decimals, int count);
    /// Slot 3: count bytes as single-byte (GBK) text, ending at the first 0 byte.
    virtual void BytesToText(TBytes bytes, int start, QString &result, int count);
    /// Slot 4: six BCD bytes year (2000 + value), month, day, hour, minute, second. Result in days
    /// since 30 December 1899 with the time as fraction; 0 for invalid BCD or no such date/time.
    virtual double DecodeDateTime(TBytes bytes, int start);
    /// Slot 5: three BCD bytes year (2000 + value), month, day; 0 as DecodeDateTime.
    virtual double DecodeDate(TBytes bytes, int start);
    /// Slot 6: BCD hour, minute and, when count is 3 or more, second; a fraction of a day; 0 for
    /// invalid BCD, no such time or a count below 2.
    virtual double DecodeTime(TBytes bytes, int start, int count);
    /// Slot 7: eight bytes, most significant first, as an IEEE 754 double divided by
    /// 10^decimals; 0 when the result is not a finite number.
    virtual double DecodeDouble(TBytes bytes, int start, int decimals);
    /// Slot 8: BytesToHex, then StripDigits.
    virtual void BytesToDigits(TBytes bytes, int start, QString &result, int count);
    /// Slot 9: the value's text (blanks trimmed) as hexadecimal digits packed from the field's
    /// end; stops at the field's start or a non-hexadecimal pair. Always true.
    virtual bool EncodeHex(const QVariant &value, TBuffer buffer, int width, int position);
    /// Slot 10: value × 10^decimals rounded half to even, big-endian in width bytes; when it
    /// needs more digits, its leading digits are stored; a negative number is its 64-bit two's
    /// complement (leading FF bytes). False for a value that is not a finite number in range.
    virtual bool EncodeScaled(const QVariant &value, TBuffer buffer, int decimals, int width, int position);
    /// Slot 11: the value's text up to its first 0 character as single-byte (GBK) text: shorter
    /// than width it gets one 0 byte after it, otherwise its first width bytes. Always true.
    virtual bool EncodeText(const QVariant &value, TBuffer buffer, int width, int position);
    /// Slot 12: writes nothing; true.
    virtual bool EncodeNothing(const QVariant &value, TBuffer buffer, int decimals, int width, int position);
    /// Slot 13: as EncodeHex on the untrimmed text after every leading "0" became "F". True when
    /// the text was used up or the field filled, false on a non-hexadecimal character.
    virtual bool EncodeFilledHex(const QVariant &value, TBuffer buffer, int width, int position);

    /// Removes every leading "0", then turns the leading run of upper-case "F" into "0"s.
    static QString StripDigits(const QString &text);

    /// Calls the encoder of kind into buffer at position; false for an unknown kind or an encoder
    /// that threw. With AutoAdvance, position is increased by width whatever the outcome.
    bool EncodeByKind(std::uint8_t kind, const QVariant &value, TBuffer buffer, int &position, int width,
                      int decimals);
    /// Encodes value as kind into exactly width bytes at buffer[position]: encoded into a zeroed
    /// temporary field first and copied also when the encoder failed (so a failed field is its
    /// partial result over zeros). A field that does not fit the buffer writes nothing and gives
    /// false. With AutoAdvance, position is increased by width whatever the outcome.
    bool EncodeField(std::uint8_t kind, const QVariant &value, TBuffer buffer, int &position, int width,
                     int decimals);
};
