#pragma once
// The parameter editor's values: one boolean per flag, one item per selection, the numbers
// (always within their ranges), the machine number and the head message with its print switch.
// Also the editor's own rules: the derived voltages and gravity values, and the communication
// mode, which lives only in eight hidden flags.

#include "settings/ParameterFields.h"

#include <QString>
#include <array>

class ParameterSettings {
public:
    /// No item.
    static constexpr int NoItem = -1;

    /// The defaults: every flag clear, every selection on its first item, the numbers' defaults,
    /// printing of the head message on, machine number and head message empty.
    ParameterSettings();

    /// False for a bit the editor has no flag for.
    bool Flag(int byteIndex, int bit) const;
    /// Does nothing for a bit the editor has no flag for.
    void SetFlag(int byteIndex, int bit, bool on);

    /// The item index, or NoItem.
    int Selection(TSelection id) const { return selections.at(static_cast<std::size_t>(id)); }
    /// An index outside the item list gives NoItem.
    void SetSelection(TSelection id, int index);
    /// The item's text, or an empty text for no item.
    QString SelectionText(TSelection id) const;
    /// Selects the item whose text equals text without regard to letter case, else NoItem.
    void SelectText(TSelection id, const QString &text);

    int Number(TNumber id) const { return numbers.at(static_cast<std::size_t>(id)); }
    /// Clamped to the number's range.
    void SetNumber(TNumber id, int value);
    /// A text that is no whole number sets the minimum; others are clamped.
    void SetNumberText(TNumber id, const QString &text);

    /// Alarm and shutdown voltages from the low-battery alarm value (its two nibbles).
    void DeriveVoltages();
    /// Gravity values a and b from the gravity compensation: a + b = 256 - compensation, a
    /// taking the odd unit, each clamped to 0..255.
    void DeriveGravityValues();
    /// Sets the eight hidden flags from a communication mode item (0 "D0" .. 17 "P6") and
    /// selects it. Does nothing for an index outside the list.
    void ChooseCommunicationMode(int item);
    /// Selects the communication mode the hidden flags stand for: the last matching rule wins;
    /// when none matches the selection stays.
    void DeriveCommunicationMode();

    /// Text of at most 8 characters in the editor; sent as a 32-bit number.
    QString MachineNumber;
    /// At most 30 bytes of GBK in the editor.
    QString HeadMessage;
    bool PrintHeadMessage = true;

    bool operator==(const ParameterSettings &) const = default;

private:
    std::array<bool, 16 * 8> flags{};
    std::array<int, ParameterFields::SelectionCount> selections{};
    std::array<int, ParameterFields::NumberCount> numbers{};
};
