#pragma once
// What the parameter editor holds, as data: every flag with its caption, every selection with
// its item texts and text-file key, every number with its key, range and default. The editor,
// the packing and the text files all read these tables, so a key or caption is written once.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

/// The selection fields of the editor.
enum class TSelection : std::uint8_t {
    Mode,
    BacklightLevel,
    Division,
    DecimalPoint,
    C2SendMode,
    MemoRounding,
    TotalRounding,
    AntiWind,
    BacklightMax,
    KeyboardType,
    Password,
    Type,
    DecimalSign,
    Capacity,
    CommunicationMode,
    WeighingUnit,
    Count
};

/// The whole-number fields of the editor.
enum class TNumber : std::uint8_t {
    BacklightTime,
    LowBattery,
    AlarmVoltage,
    ShutdownVoltage,
    GravityCompensation,
    GravityA,
    GravityB,
    SleepTime,
    Count
};

struct TFlagField {
    int ByteIndex; ///< 0..15
    int Bit;       ///< 0..7
    QString Caption;
    /// A communication-mode flag: set only through the communication mode, never shown.
    bool Hidden;
};

struct TSelectionField {
    TSelection Id;
    QString Key; ///< text-file key, also the label's text
    QStringList Items;
};

struct TNumberField {
    TNumber Id;
    QString Key; ///< text-file key
    int Minimum;
    int Maximum;
    int Default;
};

namespace ParameterFields {

/// Every flag of the editor, by byte index and then bit.
const std::vector<TFlagField> &Flags();
/// "Flag" followed by the byte index and the bit, both decimal: "Flag03", "Flag107".
QString FlagKey(int byteIndex, int bit);
/// True when the editor has the flag "Flag<byteIndex><bit>".
bool FlagExists(int byteIndex, int bit);

const TSelectionField &Selection(TSelection id);
const TNumberField &Number(TNumber id);

constexpr int SelectionCount = static_cast<int>(TSelection::Count);
constexpr int NumberCount = static_cast<int>(TNumber::Count);

/// Keys of the machine number, the print switch and the head message.
QString MachineNumberKey();
QString PrintHeadMessageKey();
QString HeadMessageKey();

} // namespace ParameterFields
