#pragma once
// StringGrid1: the PLU grid. 70 PLU rows under a fixed title row, "U1".."U70" in the fixed
// column, the price and unit header buttons lying over their title cells.

#include "app/FixedGridView.h"

class QToolButton;
class TPLUGridModel;
class TPLUTable;

class TPLUGrid : public TFixedGridView {
    Q_OBJECT
public:
    explicit TPLUGrid(TPLUTable &table, QWidget *parent = nullptr);

    TPLUTable &Table() { return table; }
    TPLUGridModel *Model() const { return model; }

    /// The buttons placed over the "Unit Price" and "Unit" title cells each time they are drawn.
    void SetHeaderButtons(QToolButton *priceButton, QToolButton *unitButton);
    /// Rectangle of cell (col 1..3, row 1..70) in the grid's own coordinates.
    QRect CellRect(int col, int row) const;

private:
    void StringGrid1DrawCell(int section, const QRect &rect);

    TPLUTable &table;
    TPLUGridModel *model;
    QToolButton *priceHeaderButton = nullptr;
    QToolButton *unitHeaderButton = nullptr;
};
