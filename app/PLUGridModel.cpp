/*
 * Presents the PLU table to Qt views as a flat RowCount × 3 editable model, converting model
 * coordinates to the table's 1-based rows and grid columns and turning the table's change signals
 * into dataChanged.
 */
#include "app/PLUGridModel.h"

#include "plu/PLUTable.h"

TPLUGridModel::TPLUGridModel(TPLUTable &table, QObject *parent) : QAbstractTableModel(parent), table(table)
{
    connect(&table, &TPLUTable::CellChanged, this, [this](int col, int row) {
        // The table counts rows from 1, so CellChanged(2, 1) lands on model row 0, column 1.
        const QModelIndex cell = index(row - 1, ModelColumn(col));
        emit dataChanged(cell, cell);
    });
    connect(&table, &TPLUTable::TableReset, this,
            [this] { emit dataChanged(index(0, 0), index(TPLUTable::RowCount - 1, 2)); });
}

int TPLUGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TPLUTable::RowCount;
}

int TPLUGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TPLUGridModel::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles carry the cell text; every other role gets an empty
    // QVariant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return table.Cell(GridColumn(index.column()), index.row() + 1);
}

Qt::ItemFlags TPLUGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
