#pragma once
// A string grid with one fixed row and one fixed column that stay in place while the cells
// scroll: the top header, the left header and the top-left cell, all drawn by TGridHeader.

#include "app/GridHeader.h"

#include <QTableView>

class TFixedGridView : public QTableView {
    Q_OBJECT
public:
    /// columnTitle(c) is the text of fixed cell (c + 1, 0), rowTitle(r) that of (0, r + 1) and
    /// cornerTitle() that of (0, 0); all are asked for whenever the cells are drawn.
    TFixedGridView(TGridHeader::TTextOf columnTitle, TGridHeader::TTextOf rowTitle,
                   std::function<QString()> cornerTitle, QWidget *parent = nullptr);

    TGridHeader *ColumnHeader() const { return columnHeader; }
    TGridHeader *RowHeader() const { return rowHeader; }
    /// Width of the fixed column and height of the fixed row, in pixels.
    void SetFixedSizes(int fixedColumnWidth, int fixedRowHeight);
    /// Height of every non-fixed row.
    void SetRowHeight(int height);

protected:
    void updateGeometries() override;

private:
    TGridHeader *columnHeader;
    TGridHeader *rowHeader;
    QWidget *corner;
};
