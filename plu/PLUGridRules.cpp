#include "plu/PLUGridRules.h"

QString TPLUGridRules::RangeMessage()
{
    return {};
}

bool TPLUGridRules::PriceKeyAllowed(QChar, const QString &, bool)
{
    return true;
}

bool TPLUGridRules::NameKeyAllowed(const QString &)
{
    return true;
}

void TPLUGridRules::StringGrid1GetEditText()
{
    table.TableModified = true;
}

bool TPLUGridRules::StringGrid1KeyPress(int, QChar, const QString &, bool)
{
    return true;
}

void TPLUGridRules::StringGrid1SetEditText(int col, int row, const QString &text)
{
    table.SetCell(col, row, text);
}

TSelectCellResult TPLUGridRules::StringGrid1SelectCell(int, int, int, int)
{
    return {};
}

bool TPLUGridRules::StringGrid1Exit(int, int)
{
    return false;
}

void TPLUGridRules::UnitChooserChange(int row, int index)
{
    table.SetUnit(row, index);
}

void TPLUGridRules::UnitMenuClick(int index)
{
    for (int n = 1; n <= TPLUTable::RowCount; ++n)
        table.SetUnit(n, index);
}
