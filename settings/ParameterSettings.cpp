/*
 * Keeps the editor's values in three fixed arrays, indexed by flag slot, selection id and number
 * id, and makes every setter enforce the field tables in ParameterFields. Numbers are clamped,
 * selection indices outside the item list become NoItem, and flags for bits with no editor flag
 * are ignored. The Derive methods compute dependent numbers through SetNumber, so their results
 * are clamped as well. The communication mode maps both ways between a selection item and an
 * eight-bit set, using the order of CommunicationMode::HiddenFlags.
 */
#include "settings/ParameterSettings.h"

#include "settings/CommunicationMode.h"

#include <algorithm>

namespace {

// Flags are stored byte after byte, eight slots per byte: byte 2 bit 5 is slot 21, and the array
// holds 16 * 8 slots.
std::size_t FlagSlot(int byteIndex, int bit)
{
    return static_cast<std::size_t>(byteIndex) * 8 + static_cast<std::size_t>(bit);
}

std::size_t Slot(TSelection id)
{
    return static_cast<std::size_t>(id);
}

std::size_t Slot(TNumber id)
{
    return static_cast<std::size_t>(id);
}

} // namespace

ParameterSettings::ParameterSettings()
{
    // Index 0 is the first item of each selection.
    selections.fill(0);
    for (int i = 0; i < ParameterFields::NumberCount; ++i) {
        const auto id = static_cast<TNumber>(i);
        // Each default is stored directly rather than through SetNumber, so it is not clamped.
        numbers.at(Slot(id)) = ParameterFields::Number(id).Default;
    }
}

bool ParameterSettings::Flag(int byteIndex, int bit) const
{
    // The existence check runs first, so flags.at is reached only for bits the editor has a flag
    // for.
    return ParameterFields::FlagExists(byteIndex, bit) && flags.at(FlagSlot(byteIndex, bit));
}

void ParameterSettings::SetFlag(int byteIndex, int bit, bool on)
{
    if (ParameterFields::FlagExists(byteIndex, bit))
        flags.at(FlagSlot(byteIndex, bit)) = on;
}

void ParameterSettings::SetSelection(TSelection id, int index)
{
    const auto count = ParameterFields::Selection(id).Items.size();
    // With 3 items, index 3 or -2 stores NoItem, which also clears any earlier selection.
    selections.at(Slot(id)) = index >= 0 && index < count ? index : NoItem;
}

QString ParameterSettings::SelectionText(TSelection id) const
{
    const int index = Selection(id);
    return index == NoItem ? QString() : ParameterFields::Selection(id).Items.at(index);
}

void ParameterSettings::SelectText(TSelection id, const QString &text)
{
    const QStringList &items = ParameterFields::Selection(id).Items;
    int found = NoItem;
    // The loop stops at the first case-insensitive match; when nothing matches, NoItem replaces
    // the current item.
    for (int i = 0; i < items.size() && found == NoItem; ++i)
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            found = i;
    selections.at(Slot(id)) = found;
}

void ParameterSettings::SetNumber(TNumber id, int value)
{
    const TNumberField &field = ParameterFields::Number(id);
    numbers.at(Slot(id)) = std::clamp(value, field.Minimum, field.Maximum);
}

void ParameterSettings::SetNumberText(TNumber id, const QString &text)
{
    bool ok = false;
    // The text is parsed as a 64-bit number so that values beyond int clamp instead of
    // overflowing: "99999999999" gives the maximum, while "" or "12a" gives the minimum.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    const TNumberField &field = ParameterFields::Number(id);
    if (!ok) {
        SetNumber(id, field.Minimum);
        return;
    }
    SetNumber(id, static_cast<int>(std::clamp<qlonglong>(value, field.Minimum, field.Maximum)));
}

void ParameterSettings::DeriveVoltages()
{
    const int value = Number(TNumber::LowBattery);
    // For example, a low-battery value of 53 (0x35) gives alarm 53 / 16 + 29 = 32 and shutdown 53
    // % 16 + 28 = 33.
    SetNumber(TNumber::AlarmVoltage, value / 16 + 29);
    SetNumber(TNumber::ShutdownVoltage, value % 16 + 28);
}

void ParameterSettings::DeriveGravityValues()
{
    // For example, compensation 251 gives rest 5, so a = 3 and b = 2.
    const int rest = 256 - Number(TNumber::GravityCompensation);
    SetNumber(TNumber::GravityA, rest / 2 + rest % 2);
    SetNumber(TNumber::GravityB, rest / 2);
}

void ParameterSettings::ChooseCommunicationMode(int item)
{
    if (item < 0 || item >= CommunicationMode::ItemCount)
        return;
    const std::uint8_t set = CommunicationMode::FlagsOf(item);
    // HiddenFlags[i] takes bit 0x80 >> i of the item's set, so entry 0 is bit 7 and entry 7 is bit
    // 0; every one of the eight flags is written, which clears those outside the set.
    for (int i = 0; i < 8; ++i) {
        const CommunicationMode::THiddenFlag &flag = CommunicationMode::HiddenFlags[i];
        SetFlag(flag.ByteIndex, flag.Bit, (set & (0x80 >> i)) != 0);
    }
    SetSelection(TSelection::CommunicationMode, item);
}

void ParameterSettings::DeriveCommunicationMode()
{
    std::uint8_t set = 0;
    // Builds the set in the same bit order that ChooseCommunicationMode writes.
    for (int i = 0; i < 8; ++i) {
        const CommunicationMode::THiddenFlag &flag = CommunicationMode::HiddenFlags[i];
        if (Flag(flag.ByteIndex, flag.Bit))
            set |= static_cast<std::uint8_t>(0x80 >> i);
    }
    // A negative result means no rule matched, and the current selection is kept.
    if (const int item = CommunicationMode::Derive(set); item >= 0)
        SetSelection(TSelection::CommunicationMode, item);
}
