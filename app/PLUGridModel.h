#pragma once
// The PLU table seen as the 70 × 3 non-fixed cells of StringGrid1 (price, name, unit).

#include <QAbstractTableModel>

class TPLUTable;

class TPLUGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TPLUGridModel(TPLUTable &table, QObject *parent = nullptr);

    /// Grid column (1..3) of a model column (0..2), and back.
    static int GridColumn(int modelColumn) { return modelColumn + 1; }
    static int ModelColumn(int gridColumn) { return gridColumn - 1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    TPLUTable &table;
};
