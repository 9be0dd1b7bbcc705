/*
 * Maps ParameterSettings to and from keys in section "Default" of an INI file. TEntry descriptors
 * name where each key's value lives, and WriteEntry turns each one into a write. Write emits the
 * flags, the middle keys, Config1..Config16 packed from the same settings, then the print switch
 * and head message, all between BeginUpdate and EndUpdate. ReadIni fills settings and derives the
 * communication mode last. Open first checks that the file is readable and holds a known key, and
 * reads into a copy so that a throw leaves the caller's settings untouched.
 */
#include "settings/ParameterFile.h"

#include "platform/IniFile.h"
#include "settings/ParameterPacking.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

using S = TSelection;
using N = TNumber;
namespace F = ParameterFields;

/// One key of the file and where its value lives in the editor.
struct TEntry {
    // Kind picks one of six value sources; A and B carry its coordinates. A braced {Kind} alone
    // leaves A and B at 0.
    enum Kind : std::uint8_t { Flag, Selection, Number, MachineNumber, PrintHeadMessage, HeadMessage } Kind;
    int A = 0; ///< byte index, or the selection / number id
    int B = 0; ///< bit
};

TEntry FlagEntry(int byteIndex, int bit)
{
    return {TEntry::Flag, byteIndex, bit};
}

TEntry Sel(S id)
{
    return {TEntry::Selection, static_cast<int>(id), 0};
}

TEntry Num(N id)
{
    return {TEntry::Number, static_cast<int>(id), 0};
}

// Selections are written as item text, not as index; numbers as integers; flags as booleans.
void WriteEntry(TIniFile &ini, const TEntry &e, const ParameterSettings &s)
{
    const QString section = ParameterFile::Section();
    switch (e.Kind) {
    case TEntry::Flag:
        ini.WriteBool(section, F::FlagKey(e.A, e.B), s.Flag(e.A, e.B));
        break;
    case TEntry::Selection:
        ini.WriteString(section, F::Selection(static_cast<S>(e.A)).Key, s.SelectionText(static_cast<S>(e.A)));
        break;
    case TEntry::Number:
        ini.WriteInteger(section, F::Number(static_cast<N>(e.A)).Key, s.Number(static_cast<N>(e.A)));
        break;
    case TEntry::MachineNumber:
        ini.WriteString(section, F::MachineNumberKey(), s.MachineNumber);
        break;
    case TEntry::PrintHeadMessage:
        ini.WriteBool(section, F::PrintHeadMessageKey(), s.PrintHeadMessage);
        break;
    case TEntry::HeadMessage:
        ini.WriteString(section, F::HeadMessageKey(), s.HeadMessage);
        break;
    }
}

// The keys between the flags and the packed bytes, in the order the writer puts them.
const std::vector<TEntry> &MiddleEntries()
{
    // The keys written after the flags, in file order. The machine number comes last, before the
    // Config bytes.
    static const std::vector<TEntry> entries = {
        Sel(S::Mode),         Sel(S::BacklightLevel), Num(N::BacklightTime),     Sel(S::Division),
        Sel(S::DecimalPoint), Sel(S::C2SendMode),     Sel(S::MemoRounding),      Sel(S::TotalRounding),
        Sel(S::AntiWind),     Sel(S::BacklightMax),   Sel(S::KeyboardType),      Sel(S::Password),
        Sel(S::Type),         Sel(S::Capacity),       Sel(S::CommunicationMode), Sel(S::WeighingUnit),
        Num(N::LowBattery),   Num(N::AlarmVoltage),   Num(N::ShutdownVoltage),   Num(N::GravityCompensation),
        Num(N::GravityA),     Num(N::GravityB),       Num(N::SleepTime),         {TEntry::MachineNumber},
    };
    return entries;
}

// The keys an upload refreshes, byte by byte.
std::vector<TEntry> UploadEntries()
{
    // Rebuilt on every call. It follows the bytes Config1 to Config16 and lists exactly the flags,
    // selections and numbers that Unpack sets. The flags of byte indexes 7, 8, 10 and 15 run from
    // high bit to low.
    std::vector<TEntry> e = {FlagEntry(0, 3), FlagEntry(0, 4), FlagEntry(0, 5), FlagEntry(0, 7),
                             Sel(S::Mode)};
    for (int bit = 4; bit <= 7; ++bit)
        e.push_back(FlagEntry(1, bit));
    e.insert(e.end(),
             {Sel(S::BacklightLevel), Num(N::BacklightTime), Sel(S::Division), Sel(S::DecimalPoint),
              FlagEntry(4, 2), FlagEntry(4, 4), Sel(S::C2SendMode), Sel(S::MemoRounding),
              Sel(S::TotalRounding), Sel(S::AntiWind), FlagEntry(5, 2), FlagEntry(5, 3), Sel(S::BacklightMax),
              Sel(S::KeyboardType), FlagEntry(6, 3), Sel(S::Password), Sel(S::Type)});
    for (int bit = 5; bit >= 0; --bit)
        e.push_back(FlagEntry(7, bit));
    for (int bit = 7; bit >= 0; --bit)
        e.push_back(FlagEntry(8, bit));
    e.insert(e.end(), {FlagEntry(10, 7),        FlagEntry(10, 5),           FlagEntry(10, 4),
                       Sel(S::DecimalSign),     Sel(S::Capacity),           Sel(S::WeighingUnit),
                       Num(N::AlarmVoltage),    Num(N::ShutdownVoltage),    Num(N::LowBattery),
                       Num(N::GravityA),        Num(N::GravityB),           Num(N::SleepTime),
                       FlagEntry(15, 7),        FlagEntry(15, 6),           FlagEntry(15, 2),
                       FlagEntry(15, 1),        FlagEntry(15, 0),           Num(N::GravityCompensation),
                       {TEntry::MachineNumber}, {TEntry::PrintHeadMessage}, {TEntry::HeadMessage}});
    return e;
}

QString ConfigKey(int n)
{
    // ConfigKey(3) gives "Config3".
    return QStringLiteral("Config%1").arg(n);
}

// Selections read from a file, in the reader's order; the communication mode is derived instead.
constexpr S ReadSelections[] = {S::Mode,         S::BacklightLevel, S::Division,      S::DecimalPoint,
                                S::C2SendMode,   S::MemoRounding,   S::TotalRounding, S::AntiWind,
                                S::BacklightMax, S::KeyboardType,   S::Password,      S::Type,
                                S::DecimalSign,  S::Capacity,       S::WeighingUnit};

// Fills every editor value from the section. The communication mode is never read from the file.
void ReadIni(const TIniFile &ini, ParameterSettings &s)
{
    const QString section = ParameterFile::Section();
    // Covers hidden flags too. A missing key reads false, so a flag absent from the file is
    // cleared.
    for (const TFlagField &flag : F::Flags())
        s.SetFlag(flag.ByteIndex, flag.Bit,
                  ini.ReadBool(section, F::FlagKey(flag.ByteIndex, flag.Bit), false));
    for (S id : ReadSelections)
        if (const QString text = ini.ReadString(section, F::Selection(id).Key, QString()); !text.isEmpty())
            s.SelectText(id, text);
    s.MachineNumber = ini.ReadString(section, F::MachineNumberKey(), QString());
    // Numbers go by index 0..NumberCount-1, and a missing key gives the field's default.
    for (int i = 0; i < F::NumberCount; ++i) {
        const TNumberField &field = F::Number(static_cast<N>(i));
        s.SetNumber(field.Id, ini.ReadInteger(section, field.Key, field.Default));
    }
    // A file without the print switch reads it as on.
    s.PrintHeadMessage = ini.ReadBool(section, F::PrintHeadMessageKey(), true);
    s.HeadMessage = ini.ReadString(section, F::HeadMessageKey(), QString());
    // Runs last, after every flag and selection has been set.
    s.DeriveCommunicationMode();
}

// Every key the writer knows, to tell a parameter file from any other INI file.
bool IsParameterKey(const QString &key)
{
    // Built once, from the same tables the writer uses. Config1..Config16 are included, so a file
    // holding only packed bytes still counts.
    static const QStringList known = [] {
        QStringList keys;
        for (const TFlagField &flag : F::Flags())
            keys << F::FlagKey(flag.ByteIndex, flag.Bit);
        for (int i = 0; i < F::SelectionCount; ++i)
            keys << F::Selection(static_cast<S>(i)).Key;
        for (int i = 0; i < F::NumberCount; ++i)
            keys << F::Number(static_cast<N>(i)).Key;
        for (int n = 1; n <= ParameterBlock::Count; ++n)
            keys << ConfigKey(n);
        keys << F::MachineNumberKey() << F::PrintHeadMessageKey() << F::HeadMessageKey();
        return keys;
    }();
    // The key is trimmed and compared without case, so " flag03" matches "Flag03".
    return known.contains(key.trimmed(), Qt::CaseInsensitive);
}

void CheckReadable(const QString &path)
{
    QFile file(path);
    // A folder is tested first and reported as such. Otherwise the failed open's error text is
    // given; the file is only opened, never read.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw EParameterFileError(
            QStringLiteral("Cannot read the parameter file %1: %2")
                .arg(path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString()));
}

} // namespace

namespace ParameterFile {

QString Section()
{
    return QStringLiteral("Default");
}

QString WorkingFilePath(const QString &programDir)
{
    // No separator is inserted, so programDir must already end with one.
    return programDir + QStringLiteral("config.ini");
}

void Write(const QString &path, const ParameterSettings &settings)
{
    TIniFile ini(path);
    // The writes are batched until EndUpdate.
    ini.BeginUpdate();
    for (const TFlagField &flag : F::Flags())
        WriteEntry(ini, FlagEntry(flag.ByteIndex, flag.Bit), settings);
    for (const TEntry &entry : MiddleEntries())
        WriteEntry(ini, entry, settings);
    // The Config bytes are packed from the same settings as the keys above, so both describe one
    // state.
    const ParameterBlock block = Pack(settings);
    for (int n = 1; n <= ParameterBlock::Count; ++n)
        ini.WriteInteger(Section(), ConfigKey(n), block.Config(n));
    // The print switch and head message close the file, after Config16.
    WriteEntry(ini, {TEntry::PrintHeadMessage}, settings);
    WriteEntry(ini, {TEntry::HeadMessage}, settings);
    ini.EndUpdate();
}

void Read(const QString &path, ParameterSettings &settings)
{
    // Reads through a temporary TIniFile; no readability check here, unlike Open.
    ReadIni(TIniFile(path), settings);
}

void Open(const QString &path, ParameterSettings &settings)
{
    CheckReadable(path);
    const TIniFile ini(path);
    // An empty or missing section gives no keys, and the check below then throws.
    const QStringList keys = ini.ReadSection(Section());
    if (std::none_of(keys.begin(), keys.end(), IsParameterKey))
        throw EParameterFileError(
            QStringLiteral("%1 is not a parameter file: its section \"%2\" holds no parameter keys")
                .arg(path, Section()));
    // settings is replaced only after the whole read has completed.
    ParameterSettings read = settings;
    ReadIni(ini, read);
    settings = read;
}

void WriteUploadKeys(const QString &path, const ParameterSettings &settings)
{
    TIniFile ini(path);
    ini.BeginUpdate();
    // Order comes from UploadEntries; the Config bytes are not written here.
    for (const TEntry &entry : UploadEntries())
        WriteEntry(ini, entry, settings);
    ini.EndUpdate();
}

void WriteConfigByte(const QString &path, int n, std::uint8_t value)
{
    // Written straight away, without batching.
    TIniFile(path).WriteInteger(Section(), ConfigKey(n), value);
}

} // namespace ParameterFile
