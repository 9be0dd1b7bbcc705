/*
 * Holds the editing rules for StringGrid1 over a TPLUTable. Price keys are filtered by
 * PriceDecimal and PriceLength, and name keys by a 13-character limit and by whether GBK can
 * encode them. An accepted price key sets PriceEdited; the next SetEditText or SelectCell consumes
 * the flag by copying the cell text into the raw price. SelectCell and Exit both validate the
 * price cell: the first refuses the move, the second repairs the text. Unit changes go through
 * SetUnit, which reports whether anything changed so that TableModified is set only then.
 */
#include "plu/PLUGridRules.h"

#include "link/MessageTable.h"
#include "platform/GbkText.h"
#include "plu/PriceOptions.h"

#include <algorithm>

namespace {

constexpr int NameLength = 13;
constexpr double LargestScalePrice = 9999999;

// Backspace, Delete (which Qt gives the text "\x7f") and the like are edits, not characters.
bool IsControlText(const QString &text)
{
    // For an empty text, all_of is true, so a key without text passes as an edit.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool IsDigit(QChar key)
{
    return key.unicode() >= u'0' && key.unicode() <= u'9';
}

} // namespace

QString TPLUGridRules::RangeMessage()
{
    const PriceSettings &prices = Prices();
    double largest = prices.Options.PriceDecimal == 0 ? LargestScalePrice : prices.Options.PriceMax;
    return MsgText(Msg::Range) + prices.FormatPrice(largest);
}

bool TPLUGridRules::PriceKeyAllowed(QChar key, const QString &cellText, bool hasSelection)
{
    const PriceSettings &prices = Prices();
    bool allowed = true;
    // A decimal count outside 0..3 leaves allowed true, so every key passes the filter.
    switch (prices.Options.PriceDecimal) {
    case 0:
        allowed = IsDigit(key);
        break;
    case 1:
    case 2:
    case 3:
        allowed = IsDigit(key) || key == PriceSettings::DecimalSeparator();
        break;
    default:
        break;
    }
    // Example: with PriceLength 8 and the cell holding "12345.67", a typed '9' is dropped unless a
    // selection exists for it to replace.
    if (cellText.size() >= prices.Options.PriceLength)
        return allowed && hasSelection;
    return allowed;
}

bool TPLUGridRules::NameKeyAllowed(const QString &keyText, const QString &cellText, int selectedLength)
{
    // The clamp keeps a negative selection length, or one longer than the cell, from skewing the
    // count. Example: 12 characters with nothing selected accept one more character (13) but not
    // two (14).
    const qsizetype replaced = std::clamp<qsizetype>(selectedLength, 0, cellText.size());
    return cellText.size() - replaced + keyText.size() <= NameLength;
}

void TPLUGridRules::StringGrid1GetEditText()
{
    table.TableModified = true;
}

TKeyVerdict TPLUGridRules::StringGrid1KeyPress(int col, const QString &keyText, const QString &cellText,
                                               int selectedLength)
{
    if (IsControlText(keyText))
        return TKeyVerdict::Typed;
    if (col == TPLUTable::PriceCol) {
        // Key texts longer than one character, such as a composed or pasted input, are dropped for
        // prices.
        if (keyText.size() != 1 || !PriceKeyAllowed(keyText.at(0), cellText, selectedLength > 0))
            return TKeyVerdict::Dropped;
        table.PriceEdited = true;
        return TKeyVerdict::Typed;
    }
    // The encoding check comes before the length check, so an unencodable character beeps even
    // when the name is already full.
    if ((col == TPLUTable::NameCol || col == TPLUTable::UnitCol) && !GbkText::CanEncode(keyText))
        return TKeyVerdict::Refused;
    if (col == TPLUTable::NameCol && !NameKeyAllowed(keyText, cellText, selectedLength))
        return TKeyVerdict::Dropped;
    return TKeyVerdict::Typed;
}

void TPLUGridRules::StringGrid1SetEditText(int col, int row, const QString &text)
{
    table.SetCell(col, row, text);
    if (col == TPLUTable::PriceCol && table.PriceEdited) {
        table.PriceEdited = false;
        table.SetRawPrice(row, text);
    }
}

TSelectCellResult TPLUGridRules::StringGrid1SelectCell(int col, int row, int newCol, int newRow)
{
    TSelectCellResult result;
    if (col == TPLUTable::PriceCol) {
        double price = 0;
        // A text that does not parse refuses the move but does not return early. Because Allowed
        // is false, the unit chooser is still skipped and HideUnitChooser keeps its default of
        // true.
        if (!PriceSettings::ParsePrice(table.Cell(col, row), price)) {
            result.Allowed = false;
            result.Message = RangeMessage();
        } else if (price > Prices().Options.PriceMax) {
            result.Allowed = false;
            result.Message = RangeMessage();
            result.HideUnitChooser = false;
            return result;
        } else {
            QString text = Prices().FormatPrice(price);
            table.SetCell(col, row, text);
            if (table.PriceEdited) {
                table.PriceEdited = false;
                table.SetRawPrice(row, text);
            }
        }
    }
    // The chooser acts on the row it lies over; showing it while the selection stays elsewhere
    // would let a pick change a row the operator is not looking at.
    if (result.Allowed && newCol == TPLUTable::UnitCol) {
        result.ShowUnitChooser = true;
        result.UnitChooserIndex = table.UnitIndex(newRow);
        // An index outside the unit names, such as -1 from an unmatched file unit, opens the
        // chooser with no item selected.
        if (result.UnitChooserIndex < 0 || result.UnitChooserIndex >= TPLUTable::UnitNames().size())
            result.UnitChooserIndex = -1;
    }
    return result;
}

bool TPLUGridRules::StringGrid1Exit(int col, int row)
{
    if (col != TPLUTable::PriceCol)
        return false;
    double price = 0;
    if (!PriceSettings::ParsePrice(table.Cell(col, row), price)) {
        // This sets the literal "0", not ZeroPrice, so the text does not follow the decimal format
        // until the price is formatted again.
        table.SetCell(col, row, QStringLiteral("0"));
        return true;
    }
    if (price > Prices().Options.PriceMax) {
        table.SetCell(col, row, Prices().ZeroPrice());
        return true;
    }
    table.SetCell(col, row, Prices().FormatPrice(price));
    return false;
}

bool TPLUGridRules::SetUnit(int row, int index)
{
    const int oldIndex = table.UnitIndex(row);
    const QString oldText = table.Cell(TPLUTable::UnitCol, row);
    table.SetUnit(row, index);
    // TPLUTable::SetUnit leaves the text alone for an out-of-range index, so both the index and
    // the text are compared.
    return table.UnitIndex(row) != oldIndex || table.Cell(TPLUTable::UnitCol, row) != oldText;
}

void TPLUGridRules::UnitChooserChange(int row, int index)
{
    if (SetUnit(row, index))
        table.TableModified = true;
}

void TPLUGridRules::UnitMenuClick(int index)
{
    bool changed = false;
    table.Batch([this, index, &changed] {
        for (int n = 1; n <= TPLUTable::RowCount; ++n)
            changed = SetUnit(n, index) || changed;
    });
    if (changed)
        table.TableModified = true;
}
