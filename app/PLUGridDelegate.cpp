/*
 * Creates StringGrid1's in-place line edit and ties it to the grid's handlers. Each key goes
 * through StringGrid1KeyPress in this delegate's event filter, and each edit reaches
 * StringGrid1SetEditText with the cell's grid column and 1-based row. The first fill of an editor
 * also calls StringGrid1GetEditText.
 */
#include "app/PLUGridDelegate.h"

#include "app/PLUGrid.h"
#include "app/PLUGridModel.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The mark lives on each editor, so every new editor starts unfilled.
constexpr const char *FilledProperty = "kv8Filled";
} // namespace

TPLUGridDelegate::TPLUGridDelegate(TPLUGrid *grid) : QStyledItemDelegate(grid), grid(grid) {}

QWidget *TPLUGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem & /*option*/,
                                        const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("InplaceEditor"));
    editor->setFrame(false);
    editor->setFont(grid->font());
    // createEditor is const, but installing the filter needs a non-const object.
    editor->installEventFilter(const_cast<TPLUGridDelegate *>(this));
    const int col = TPLUGridModel::GridColumn(index.column());
    const int row = index.row() + 1;
    // Column and row are fixed when the editor is made; with the grid as context, the connection
    // ends when either the grid or the editor goes.
    connect(editor, &QLineEdit::textEdited, grid,
            [this, col, row](const QString &text) { grid->StringGrid1SetEditText(col, row, text); });
    return editor;
}

void TPLUGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = static_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (!edit->property(FilledProperty).toBool()) {
        edit->setProperty(FilledProperty, true);
        edit->setText(text);
        edit->selectAll();
        // Called only after the text is in place and fully selected.
        grid->StringGrid1GetEditText();
    } else if (edit->text() != text) {
        edit->setText(text);
    }
}

void TPLUGridDelegate::setModelData(QWidget * /*editor*/, QAbstractItemModel * /*model*/,
                                    const QModelIndex & /*index*/) const
{
}

bool TPLUGridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // When the grid's keyPressEvent has already checked the opening key, keyFiltered lets it
        // pass here once without a second check.
        if (edit != nullptr && !grid->StringGrid1KeyPress(key, edit->text(), static_cast<int>(edit->selectedText().size())))
            return true; // dropped without a sound
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
