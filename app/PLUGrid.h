#pragma once
// StringGrid1: the PLU grid. 70 PLU rows under a fixed title row, "U1".."U70" in the fixed
// column, the price and unit header buttons lying over their title cells, and the editing rules
// of the PLU table applied to every key, edit, move and exit.

#include "app/FixedGridView.h"
#include "plu/PLUGridRules.h"

#include <QPersistentModelIndex>

class QComboBox;
class QKeyEvent;
class QToolButton;
class TPLUGridModel;
class TPLUTable;

class TPLUGrid : public TFixedGridView {
    Q_OBJECT
public:
    explicit TPLUGrid(TPLUTable &table, QWidget *parent = nullptr);

    TPLUTable &Table() { return table; }
    TPLUGridRules &Rules() { return rules; }
    TPLUGridModel *Model() const { return model; }

    /// The buttons placed over the "Unit Price" and "Unit" title cells each time they are drawn.
    /// They become children of the title row, so they scroll and clip with it.
    void SetHeaderButtons(QToolButton *priceButton, QToolButton *unitButton);
    /// The pick-only unit list shown over a unit cell; a pick sets that row's unit.
    void SetUnitChooser(QComboBox *chooser);

    /// The current cell: column 1..3, row 1..70.
    int Col() const;
    int Row() const;
    /// Makes (col, row) the current cell as a click or a key would, through StringGrid1SelectCell.
    bool SelectCell(int col, int row);
    /// Rectangle of cell (col 1..3, row 1..70) in the grid's own coordinates.
    QRect CellRect(int col, int row) const;

    // Event handlers, called by the grid, its editor and its selection.
    void StringGrid1GetEditText();
    /// false drops the key (with a beep for a character the files cannot hold). Control keys
    /// and keys without text always pass.
    bool StringGrid1KeyPress(const QKeyEvent *key, const QString &cellText, int selectedLength);
    void StringGrid1SetEditText(int col, int row, const QString &text);
    /// false refuses the move to (newCol, newRow).
    bool StringGrid1SelectCell(int newCol, int newRow);
    void StringGrid1Exit();
    void UnitChooserChange(int index);

    /// Whether the current cell may change to index; asks StringGrid1SelectCell once per move.
    bool MayMoveTo(const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;

private:
    void StringGrid1DrawCell(int section, const QRect &rect);
    void HideScrolledHeaderButtons();
    void PlaceUnitChooser();
    void FocusChanged(QWidget *old, QWidget *now);
    bool Contains(const QWidget *widget) const;

    TPLUTable &table;
    TPLUGridRules rules;
    TPLUGridModel *model;
    QToolButton *priceHeaderButton = nullptr;
    QToolButton *unitHeaderButton = nullptr;
    QComboBox *unitChooser = nullptr;
    QPersistentModelIndex approvedMove; // a move already allowed by StringGrid1SelectCell
    int pendingChooserIndex = -2;       // -2: no chooser to show after the move
    bool dragging = false;
    bool keyFiltered = false; // the key that opens the editor has passed the key rules
};
