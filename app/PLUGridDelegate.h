#pragma once
// The in-place editor of StringGrid1: a line edit whose typed keys pass the grid's key rules and
// whose every change goes straight to the table, as the grid's own cell editor does.

#include <QStyledItemDelegate>

class TPLUGrid;

class TPLUGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TPLUGridDelegate(TPLUGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    /// Fills a new editor with the cell's text, all of it selected; later calls only follow a
    /// text changed elsewhere, so typing is never disturbed.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    /// Nothing to do: every change reached the table as it was typed.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TPLUGrid *grid;
};
