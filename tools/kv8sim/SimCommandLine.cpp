/*
 * Turns kv8sim's argument list into SimOptions. Parse walks the arguments once and splits a
 * --name=value form at its first '='. It handles the help and flag options itself and hands any
 * option listed by TakesValue to Apply. Apply checks and stores the value through one small parser
 * per kind: count, hex byte, live text, sale or baud. Every rejected input goes through Bad, so
 * all errors reach the caller as std::invalid_argument carrying a message for the operator.
 */
#include "tools/kv8sim/SimCommandLine.h"

#include "link/ScaleMemoryMap.h"

#include <algorithm>
#include <stdexcept>

namespace SimCommandLine {

namespace {

// Marked noreturn so a caller can use it as the failing branch of a check with no return after it.
[[noreturn]] void Bad(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

int Count(const QString &option, const QString &value)
{
    bool ok = false;
    // Refuses non-numbers and negatives, e.g. "three" fails ok and "-1" fails k < 0; 0 is accepted
    // and turns the fault off.
    int k = value.toInt(&ok);
    if (!ok || k < 0)
        Bad(QStringLiteral("%1 needs a whole number of 0 or more, not \"%2\"").arg(option, value));
    return k;
}

std::uint8_t HexByte(const QString &option, const QString &value)
{
    // An optional 0x or 0X prefix is stripped, then one or two hex digits are required. "AA" and
    // "0xaa" give 0xAA, while "0x", "1FF" and "+A" are refused, the last by the explicit '+' test.
    QString digits = value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? value.mid(2) : value;
    bool ok = false;
    uint id = digits.toUInt(&ok, 16);
    if (!ok || digits.isEmpty() || digits.size() > 2 || digits.startsWith(QLatin1Char('+')))
        Bad(QStringLiteral("%1 needs a hexadecimal byte such as AA, not \"%2\"").arg(option, value));
    return static_cast<std::uint8_t>(id);
}

QByteArray LiveText(const QString &value)
{
    const int textLength = ScaleMemoryMap::LiveFrameLength - 2;
    // Only the inner text is taken from the command line, not a whole STX/ETX frame. Each
    // character must lie in 0x20..0x7E, so toLatin1 turns each into one byte unchanged.
    bool printable = std::all_of(value.begin(), value.end(),
                                 [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (value.size() != textLength || !printable)
        Bad(QStringLiteral("--live needs exactly %1 printable ASCII characters, not \"%2\"")
                .arg(textLength)
                .arg(value));
    return value.toLatin1();
}

QByteArray Sale(const QString &value)
{
    // Example: "12345,1234,1000" gives total 12345, unit 1234 and grams 1000, then the 11-byte
    // block. Each conversion runs only while ok is still true, so the first bad field or a wrong
    // field count stops the rest. toUInt and toUShort fail on values over 32 and 16 bits; the
    // 5-byte total needs the explicit 0xFFFFFFFFFF limit. A leading '+' is refused on any field.
    const QStringList fields = value.split(u',');
    bool ok = fields.size() == 3;
    const std::uint64_t total = ok ? fields[0].toULongLong(&ok) : 0;
    const std::uint32_t unit = ok ? fields[1].toUInt(&ok) : 0;
    const std::uint16_t grams = ok ? fields[2].toUShort(&ok) : 0;
    if (!ok || total > 0xFFFFFFFFFFULL || fields[0].startsWith(u'+') || fields[1].startsWith(u'+') ||
        fields[2].startsWith(u'+'))
        Bad(QStringLiteral(
                "--sale needs TOTAL,UNIT,GRAMS: whole numbers that fit 5, 4 and 2 bytes, not \"%1\"")
                .arg(value));
    return ScaleSimulator::SaleBlockBytes(total, unit, grams);
}

std::uint32_t Baud(const QString &value)
{
    // Matched as exact text, so "09600" or " 9600" fail; toUInt then yields 2400, 9600 or 0.
    if (value != QLatin1String("2400") && value != QLatin1String("9600") && value != QLatin1String("0"))
        Bad(QStringLiteral("--baud needs 2400, 9600 or 0, not \"%1\"").arg(value));
    return value.toUInt();
}

// The faults of a line that delays, invents and misdirects replies.
void ApplyLineFault(SimFaults &faults, const QString &option, const QString &value)
{
    // Reached from Apply's final branch with the remaining valued options; each is a count except
    // --stray-byte, which is a hex byte.
    if (option == QLatin1String("--late"))
        faults.LateEvery = Count(option, value);
    else if (option == QLatin1String("--late-ms"))
        faults.LateMs = Count(option, value);
    else if (option == QLatin1String("--stray"))
        faults.StrayBefore = Count(option, value);
    else if (option == QLatin1String("--stray-byte"))
        faults.StrayByte = HexByte(option, value);
    else if (option == QLatin1String("--misaddress"))
        faults.MisaddressEvery = Count(option, value);
}

bool TakesValue(const QString &option)
{
    // Must name every option Apply and ApplyLineFault handle, since Parse treats any name missing
    // here as unknown.
    static const QStringList withValue = {"--id",      "--memory",     "--live",      "--reject", "--drop",
                                          "--corrupt", "--noise",      "--baud",      "--late",   "--late-ms",
                                          "--stray",   "--stray-byte", "--misaddress", "--sale",  "--unit"};
    return withValue.contains(option);
}

void Apply(SimOptions &options, const QString &option, const QString &value)
{
    // Each branch stores one field, so an option given twice keeps its last value.
    SimFaults &faults = options.Faults;
    if (option == QLatin1String("--id"))
        options.Identification = HexByte(option, value);
    else if (option == QLatin1String("--memory"))
        options.MemoryFile = value;
    else if (option == QLatin1String("--live"))
        options.LiveFrame = LiveText(value);
    else if (option == QLatin1String("--reject"))
        faults.RejectEvery = Count(option, value);
    else if (option == QLatin1String("--drop"))
        faults.DropEvery = Count(option, value);
    else if (option == QLatin1String("--corrupt"))
        faults.CorruptEvery = Count(option, value);
    else if (option == QLatin1String("--noise"))
        faults.NoiseEvery = Count(option, value);
    else if (option == QLatin1String("--baud"))
        options.PaceBaud = Baud(value);
    else if (option == QLatin1String("--sale"))
        options.SaleBlock = Sale(value);
    else if (option == QLatin1String("--unit"))
        options.WeighingUnit = HexByte(option, value);
    else
        ApplyLineFault(faults, option, value);
}

} // namespace

Result Parse(const QStringList &arguments)
{
    Result result;
    // Example: ["--drop=3", "--id", "aa"] sets DropEvery to 3 and Identification to 0xAA.
    for (int i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        QString value;
        bool hasValue = false;
        // Only arguments starting with "--" that hold '=' past their first character are split.
        // "-h=1" stays whole and is then unknown. "--late-ms=" gives an empty value that Count
        // refuses.
        if (int eq = option.indexOf(QLatin1Char('=')); option.startsWith(QLatin1String("--")) && eq > 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
            hasValue = true;
        }
        if (option == QLatin1String("--help") || option == QLatin1String("-h"))
            result.ShowHelp = true;
        else if (option == QLatin1String("--byte-by-byte") && !hasValue)
            result.Options.Faults.ByteByByte = true;
        else if (option == QLatin1String("--short-live") && !hasValue)
            result.Options.Faults.ShortLiveFrame = true;
        else if (TakesValue(option)) {
            // The next argument is taken as the value whatever it looks like, so "--memory --drop"
            // names a file called "--drop".
            if (!hasValue && i + 1 >= arguments.size())
                Bad(QStringLiteral("%1 needs a value").arg(option));
            Apply(result.Options, option, hasValue ? value : arguments[++i]);
        } else
            Bad(QStringLiteral("unknown option \"%1\"").arg(arguments[i]));
    }
    return result;
}

QString HelpText()
{
    return QStringLiteral(R"(Usage: kv8sim [options]

Plays a KV8 scale on a pseudo-terminal. Prints the device path to open as its
first line, then answers until SIGINT or SIGTERM, saves the memory file if one
was named, and exits 0.

Options:
  --id HEX         identification byte (RAM 01, EEPROM 0000); AA gives the OLD
                   memory map. Default 00.
  --memory FILE    memory image: loaded at start when the file exists, saved at
                   exit. A file that cannot be read or is malformed, or a new
                   one whose folder cannot be written, stops the start (exit 1)
                   rather than losing data.
  --live TEXT      the 20 characters of the poll's answer between STX and ETX,
                   e.g. " 01250 001240 001550" (sign, weight in grams, unit
                   price and total price in hundredths) or 20 x I, N or S for
                   unstable, plate lifted or overflow.
  --sale TOTAL,UNIT,GRAMS
                   hold this sale block (RAM F4, EEPROM 0000): total price and
                   unit price counted in the smallest price step, weight in
                   grams, e.g. 12345,1234,1000 (123.45, 12.34, 1.000 kg with
                   two decimals). Wins over the memory file.
  --unit HEX       weighing unit byte (RAM F0, EEPROM 0000): 0 kg, 3 g.
                   Wins over the memory file.
  --reject K       answer every K-th frame with AA instead of acting on it
  --drop K         leave every K-th reply unsent
  --corrupt K      spoil the checksum of every K-th data reply
  --noise K        put a stray byte FF in front of every K-th reply
  --late K         send every K-th reply late (by --late-ms, default 300 ms);
                   later replies queue behind it
  --late-ms MS     how late --late replies are
  --stray N        put a stray byte (--stray-byte, default FF) in front of the
                   N-th reply only
  --stray-byte HEX the byte --stray sends
  --misaddress K   answer every K-th read with a well-formed data reply for the
                   next location instead of the one asked for
  --byte-by-byte   write replies one byte at a time
  --short-live     answer the poll with a frame of fewer than 20 bytes
  --baud 2400|9600|0
                   pace both directions at the real byte time of this speed
                   (10 bits a byte); 0 answers at once. Default 9600.
  -h, --help       show this text

A count K of 0 turns that fault off.

Memory file: plain text, one line per byte held:
  RR EEEE BB
RAM address, EEPROM address and byte value in hexadecimal, separated by
blanks, e.g. "83 00B9 03". A '#' starts a comment that runs to the end of the
line; blank lines are ignored. Bytes not named read as 00, except the price
decimal byte (83 00B9 and 83 0003), which starts at 03 (two decimals).

Exit status: 0 after a signal, 1 when the simulator cannot start or the memory
file cannot be saved, 2 for bad options.
)");
}

} // namespace SimCommandLine
