// StringGrid1's editing: keys, edits, moves of the current cell, leaving the grid, the unit chooser.
#include "app/Dialogs.h"
#include "app/PLUGrid.h"
#include "app/PLUGridModel.h"
#include "plu/PLUTable.h"

#include <QComboBox>
#include <QKeyEvent>

int TPLUGrid::Col() const
{
    return currentIndex().isValid() ? TPLUGridModel::GridColumn(currentIndex().column())
                                    : TPLUTable::PriceCol;
}

int TPLUGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : 1;
}

bool TPLUGrid::SelectCell(int col, int row)
{
    const QModelIndex target = model->index(row - 1, TPLUGridModel::ModelColumn(col));
    setCurrentIndex(target);
    return currentIndex() == target;
}

void TPLUGrid::StringGrid1GetEditText()
{
    rules.StringGrid1GetEditText();
}

bool TPLUGrid::StringGrid1KeyPress(const QKeyEvent *key, const QString &cellText, int selectedLength)
{
    if (keyFiltered) {
        keyFiltered = false;
        return true;
    }
    switch (rules.StringGrid1KeyPress(Col(), key->text(), cellText, selectedLength)) {
    case TKeyVerdict::Typed:
        return true;
    case TKeyVerdict::Refused:
        Dialogs().Beep();
        return false;
    case TKeyVerdict::Dropped:
        break;
    }
    return false;
}

void TPLUGrid::StringGrid1SetEditText(int col, int row, const QString &text)
{
    rules.StringGrid1SetEditText(col, row, text);
}

bool TPLUGrid::StringGrid1SelectCell(int newCol, int newRow)
{
    const TSelectCellResult result = rules.StringGrid1SelectCell(Col(), Row(), newCol, newRow);
    if (!result.Message.isEmpty())
        ShowErrorMessage(window(), result.Message);
    if (result.HideUnitChooser && unitChooser != nullptr)
        unitChooser->hide();
    // Placed once the move is done and the new cell scrolled into view.
    pendingChooserIndex = result.ShowUnitChooser ? result.UnitChooserIndex : -2;
    return result.Allowed;
}

void TPLUGrid::StringGrid1Exit()
{
    if (rules.StringGrid1Exit(Col(), Row()))
        Dialogs().Beep();
}

void TPLUGrid::UnitChooserChange(int index)
{
    rules.UnitChooserChange(Row(), index);
}

bool TPLUGrid::MayMoveTo(const QModelIndex &index)
{
    const QModelIndex current = currentIndex();
    if (!index.isValid() || !current.isValid() || index == current)
        return true;
    // Stretching a range with the mouse moves its far end, not the current cell.
    if (dragging)
        return false;
    if (approvedMove.isValid() && approvedMove == index) {
        approvedMove = QPersistentModelIndex();
        return true;
    }
    approvedMove = QPersistentModelIndex();
    return StringGrid1SelectCell(TPLUGridModel::GridColumn(index.column()), index.row() + 1);
}

QModelIndex TPLUGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = TFixedGridView::moveCursor(cursorAction, modifiers);
    if (target == currentIndex() || !target.isValid())
        return target;
    // Ask before the view acts, so a refused move leaves selection and editor alone.
    if (!MayMoveTo(target))
        return currentIndex();
    approvedMove = target;
    return target;
}

void TPLUGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (target.isValid() && target != currentIndex()) {
        if (!MayMoveTo(target)) {
            event->accept();
            return;
        }
        approvedMove = target;
    }
    TFixedGridView::mousePressEvent(event);
    approvedMove = QPersistentModelIndex();
}

void TPLUGrid::mouseMoveEvent(QMouseEvent *event)
{
    dragging = (event->buttons() & Qt::LeftButton) != 0;
    TFixedGridView::mouseMoveEvent(event);
    dragging = false;
}

void TPLUGrid::keyPressEvent(QKeyEvent *event)
{
    // A typed character opens the editor with the whole text selected, which it then replaces;
    // the key rules decide first whether it is typed at all. Control keys such as Delete are
    // left to the view.
    const bool editing = state() == QAbstractItemView::EditingState;
    const QString text = event->text();
    const bool typed = !text.isEmpty() && !text.at(0).isNull() && text.at(0).category() != QChar::Other_Control;
    if (!editing && typed && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString cellText = table.Cell(Col(), Row());
        if (!StringGrid1KeyPress(event, cellText, static_cast<int>(cellText.size()))) {
            event->accept();
            return;
        }
        keyFiltered = true;
    }
    TFixedGridView::keyPressEvent(event);
    keyFiltered = false;
    approvedMove = QPersistentModelIndex();
}

void TPLUGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    TFixedGridView::currentChanged(current, previous);
    approvedMove = QPersistentModelIndex();
    if (pendingChooserIndex == -2 || unitChooser == nullptr)
        return;
    unitChooser->setCurrentIndex(pendingChooserIndex);
    pendingChooserIndex = -2;
    unitChooser->show();
    PlaceUnitChooser();
}

bool TPLUGrid::Contains(const QWidget *widget) const
{
    return widget != nullptr && (widget == this || isAncestorOf(widget));
}

void TPLUGrid::FocusChanged(QWidget *old, QWidget *now)
{
    // Only a move to another control of the same window leaves the grid; a message box or
    // another application taking the focus does not.
    if (Contains(old) && now != nullptr && !Contains(now) && now->window() == window())
        StringGrid1Exit();
}
