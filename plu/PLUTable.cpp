/*
 * Stores the 70 PLU rows, addressed 1..RowCount. Each row holds its TPLUInfo plus the price, name
 * and unit cell texts and a separate raw price. SetCell emits CellChanged only when the text
 * actually changes and no batch is open. EndBatch decrements the nesting depth and emits
 * TableReset when it reaches zero, so nested batches produce a single reset.
 */
#include "plu/PLUTable.h"

#include "plu/PriceOptions.h"

#include <cassert>

TPLUTable::TPLUTable(QObject *parent) : QObject(parent)
{
    ClearTable(); // a new table is usable at once, without a window to initialise it
}

const QStringList &TPLUTable::UnitNames()
{
    static const QStringList names{QStringLiteral("kg"), QStringLiteral("Pzs")};
    return names;
}

QString TPLUTable::UnitName(int index)
{
    return index >= 0 && index < UnitNames().size() ? UnitNames().at(index) : QString();
}

int TPLUTable::FindUnit(const QString &text)
{
    for (int i = 0; i < UnitNames().size(); ++i) {
        // The match ignores case, so "KG" or "pzs" matches a unit name.
        if (UnitNames().at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TPLUInfo &TPLUTable::PLUTable(int n)
{
    assert(ValidRow(n));
    return rows[static_cast<size_t>(n)].info;
}

const TPLUInfo &TPLUTable::PLUTable(int n) const
{
    assert(ValidRow(n));
    return rows[static_cast<size_t>(n)].info;
}

QString TPLUTable::Cell(int col, int row) const
{
    if (!ValidRow(row))
        return {};
    const Row &r = rows[static_cast<size_t>(row)];
    switch (col) {
    case 0:
        // Column 0 is computed rather than stored, for example "U5" for row 5, and SetCell ignores
        // it.
        return QStringLiteral("U") + QString::number(row);
    case PriceCol:
        return r.price;
    case NameCol:
        return r.name;
    case UnitCol:
        return r.unit;
    default:
        return {};
    }
}

void TPLUTable::SetCell(int col, int row, const QString &text)
{
    if (!ValidRow(row))
        return;
    Row &r = rows[static_cast<size_t>(row)];
    QString *target = col == PriceCol  ? &r.price
                      : col == NameCol ? &r.name
                      : col == UnitCol ? &r.unit
                                       : nullptr;
    // Writing the same text again emits nothing.
    if (target == nullptr || *target == text)
        return;
    *target = text;
    if (batchDepth == 0)
        emit CellChanged(col, row);
}

QString TPLUTable::RawPrice(int row) const
{
    return ValidRow(row) ? rows[static_cast<size_t>(row)].raw : QString();
}

void TPLUTable::SetRawPrice(int row, const QString &text)
{
    if (ValidRow(row))
        rows[static_cast<size_t>(row)].raw = text;
}

void TPLUTable::SetPrice(int row, const QString &text)
{
    SetRawPrice(row, text);
    SetCell(PriceCol, row, text);
}

int TPLUTable::UnitIndex(int row) const
{
    // An invalid row reads as unit index 0.
    return ValidRow(row) ? rows[static_cast<size_t>(row)].info.UnitIndex : 0;
}

void TPLUTable::SetUnitIndex(int row, int index)
{
    if (ValidRow(row))
        rows[static_cast<size_t>(row)].info.UnitIndex = index;
}

void TPLUTable::SetUnit(int row, int index)
{
    SetUnitIndex(row, index);
    // An index outside the names, such as -1, still sets UnitIndex but keeps the previous unit
    // text.
    if (index >= 0 && index < UnitNames().size())
        SetCell(UnitCol, row, UnitNames().at(index));
}

void TPLUTable::ClearTable()
{
    Batch([this] {
        const QString zero = Prices().ZeroPrice();
        // This runs inside Batch, so clearing all 70 rows emits only the one TableReset at the
        // end.
        for (int n = 1; n <= RowCount; ++n) {
            rows[static_cast<size_t>(n)].info = TPLUInfo{};
            SetPrice(n, zero);
            SetCell(NameCol, n, QString());
            SetCell(UnitCol, n, UnitNames().at(0));
            SetUnitIndex(n, DefaultUnitIndex);
        }
        CurrentFileName.clear();
        TableModified = false;
    });
}

void TPLUTable::EndBatch()
{
    if (--batchDepth == 0)
        emit TableReset();
}
