/*
 * Sets up StringGrid1's view: a Courier grid with a fixed row height, a selection model that asks
 * the grid before any change of the current cell, and editing through TPLUGridDelegate. The price
 * and unit title buttons and the unit chooser are kept over the cells they belong to. Painting a
 * title section places and shows its button, while scrolling and geometry updates hide buttons
 * whose title cell left view and move the chooser with the current unit cell. SetHeaderButtons and
 * SetUnitChooser come after construction; until then those pointers are null, and each use checks
 * for that.
 */
#include "app/PLUGrid.h"

#include "app/GridTitles.h"
#include "app/PLUGridDelegate.h"
#include "app/PLUGridModel.h"
#include "plu/PLUTable.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QToolButton>

namespace {

// Entry 0 is the fixed column's width; entries 1..3 are grid columns 1..3, set through
// ModelColumn.
constexpr int ColumnWidths[4] = {120, 167, 127, 120};
constexpr int RowHeight = 19;

// Every change of the current cell, by mouse, key or code, is put to the grid first.
class TPLUGridSelection : public QItemSelectionModel {
public:
    // Parented to the grid, so it is deleted with it.
    TPLUGridSelection(QAbstractItemModel *model, TPLUGrid *grid)
        : QItemSelectionModel(model, grid), grid(grid)
    {
    }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        // A refused move leaves the current index as it was, whether the move came from a key, a
        // click or code.
        if (grid->MayMoveTo(index))
            QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TPLUGrid *grid;
};

} // namespace

// Column section n shows PLUGridTitles()[n+1], row section n shows "U(n+1)", and the corner shows
// entry 0; for example, row section 69 reads "U70".
TPLUGrid::TPLUGrid(TPLUTable &table, QWidget *parent)
    : TFixedGridView([](int section) { return PLUGridTitles().at(static_cast<size_t>(section) + 1); },
                     [](int section) { return QStringLiteral("U%1").arg(section + 1); },
                     [] { return PLUGridTitles().at(0); }, parent),
      table(table), rules(table), model(new TPLUGridModel(table, this))
{
    setObjectName(QStringLiteral("StringGrid1"));
    QFont gridFont(QStringLiteral("Courier New"));
    gridFont.setPixelSize(14);
    setFont(gridFont);
    ColumnHeader()->setFont(gridFont);
    RowHeader()->setFont(gridFont);
    setModel(model);
    // setModel made a default selection model; replacing it does not delete it, so it is deleted
    // here once the new one is set.
    QItemSelectionModel *defaultSelection = selectionModel();
    setSelectionModel(new TPLUGridSelection(model, this));
    delete defaultSelection;
    setItemDelegate(new TPLUGridDelegate(this));

    SetFixedSizes(ColumnWidths[0], RowHeight);
    SetRowHeight(RowHeight);
    for (int c = 1; c <= 3; ++c)
        setColumnWidth(TPLUGridModel::ModelColumn(c), ColumnWidths[c]);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(true);
    // MayMoveTo lets this first move through because there is no valid current index yet.
    selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect);

    ColumnHeader()->SetSectionPainted(
        [this](int section, const QRect &rect) { StringGrid1DrawCell(section, rect); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        HideScrolledHeaderButtons();
        PlaceUnitChooser();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TPLUGrid::PlaceUnitChooser);
    // After a reset the chooser is hidden; it reappears only when an allowed move into a unit cell
    // sets pendingChooserIndex.
    connect(&table, &TPLUTable::TableReset, this, [this] {
        if (unitChooser != nullptr)
            unitChooser->hide();
    });
    // Every focus change in the application reaches FocusChanged, which decides when the grid
    // counts as left.
    connect(qApp, &QApplication::focusChanged, this, &TPLUGrid::FocusChanged);
}

void TPLUGrid::SetHeaderButtons(QToolButton *priceButton, QToolButton *unitButton)
{
    priceHeaderButton = priceButton;
    unitHeaderButton = unitButton;
    for (QToolButton *button : {priceButton, unitButton}) {
        button->setParent(ColumnHeader());
        button->setFont(font());
        button->hide();
    }
}

void TPLUGrid::SetUnitChooser(QComboBox *chooser)
{
    unitChooser = chooser;
    chooser->setFocusPolicy(Qt::StrongFocus);
    chooser->installEventFilter(this);
    connect(chooser, &QComboBox::activated, this, &TPLUGrid::UnitChooserChange);
}

bool TPLUGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel turned over the chooser while the operator works in the grid scrolls the grid;
    // it must not quietly change the unit of the row under the pointer.
    if (watched == unitChooser && event->type() == QEvent::Wheel && !unitChooser->hasFocus()) {
        // The wheel is sent on to the viewport so the grid scrolls, and returning true keeps the
        // combo box from acting on it.
        QCoreApplication::sendEvent(viewport(), event);
        return true;
    }
    return TFixedGridView::eventFilter(watched, event);
}

void TPLUGrid::StringGrid1DrawCell(int section, const QRect &rect)
{
    QToolButton *button = nullptr;
    if (section == TPLUGridModel::ModelColumn(TPLUTable::PriceCol))
        button = priceHeaderButton;
    else if (section == TPLUGridModel::ModelColumn(TPLUTable::UnitCol))
        button = unitHeaderButton;
    if (button == nullptr)
        return;
    // This runs on every paint of the section, so geometry and visibility are set only when they
    // differ.
    if (button->geometry() != rect)
        button->setGeometry(rect);
    if (!button->isVisible())
        button->show();
}

void TPLUGrid::HideScrolledHeaderButtons()
{
    // Drawing places the buttons of the title cells in view; one whose cell scrolled out of
    // view would otherwise stay where it was, over another title.
    const std::pair<QToolButton *, int> buttons[] = {{priceHeaderButton, TPLUTable::PriceCol},
                                                     {unitHeaderButton, TPLUTable::UnitCol}};
    for (const auto &[button, col] : buttons) {
        if (button == nullptr)
            continue;
        const int section = TPLUGridModel::ModelColumn(col);
        const int left = ColumnHeader()->sectionViewportPosition(section);
        const int right = left + ColumnHeader()->sectionSize(section);
        // A section is out of view when its right edge is at or left of 0, or its left edge is at
        // or past the header width. With a 400-pixel header, a section spanning 410..537 hides its
        // button.
        if (right <= 0 || left >= ColumnHeader()->width())
            button->hide();
    }
    // The repaint lets StringGrid1DrawCell place again the buttons whose sections are still in
    // view.
    ColumnHeader()->viewport()->update();
}

void TPLUGrid::updateGeometries()
{
    TFixedGridView::updateGeometries();
    HideScrolledHeaderButtons();
    PlaceUnitChooser();
}

QRect TPLUGrid::CellRect(int col, int row) const
{
    // Rows are 1-based, so the model row is row - 1; visualRect is in viewport coordinates, hence
    // the mapping.
    const QRect inViewport = visualRect(model->index(row - 1, TPLUGridModel::ModelColumn(col)));
    return {viewport()->mapTo(this, inViewport.topLeft()), inViewport.size()};
}

void TPLUGrid::PlaceUnitChooser()
{
    if (unitChooser == nullptr || !unitChooser->isVisible() || Col() != TPLUTable::UnitCol)
        return;
    // The chooser acts on the current row, so it follows that cell while the grid scrolls.
    const QRect cell = CellRect(Col(), Row());
    // Both rectangles are in the grid's own coordinates, so they can be compared directly.
    if (!viewport()->geometry().intersects(cell)) {
        unitChooser->hide();
        return;
    }
    // mapTo needs the chooser's parent to be an ancestor of the grid.
    const QPoint topLeft = mapTo(unitChooser->parentWidget(), cell.topLeft());
    unitChooser->setGeometry(QRect(topLeft, cell.size() + QSize(1, 1)));
    unitChooser->raise();
}
