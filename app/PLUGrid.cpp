#include "app/PLUGrid.h"

#include "app/GridTitles.h"
#include "app/PLUGridModel.h"
#include "plu/PLUTable.h"

#include <QToolButton>

namespace {

constexpr int ColumnWidths[4] = {120, 167, 127, 120};
constexpr int RowHeight = 19;

} // namespace

TPLUGrid::TPLUGrid(TPLUTable &table, QWidget *parent)
    : TFixedGridView([](int section) { return PLUGridTitles().at(static_cast<size_t>(section) + 1); },
                     [](int section) { return QStringLiteral("U%1").arg(section + 1); },
                     [] { return PLUGridTitles().at(0); }, parent),
      table(table), model(new TPLUGridModel(table, this))
{
    setObjectName(QStringLiteral("StringGrid1"));
    QFont gridFont(QStringLiteral("Courier New"));
    gridFont.setPixelSize(14);
    setFont(gridFont);
    ColumnHeader()->setFont(gridFont);
    RowHeader()->setFont(gridFont);
    setModel(model);
    SetFixedSizes(ColumnWidths[0], RowHeight);
    SetRowHeight(RowHeight);
    for (int c = 1; c <= 3; ++c)
        setColumnWidth(TPLUGridModel::ModelColumn(c), ColumnWidths[c]);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ColumnHeader()->SetSectionPainted([this](int section, const QRect &rect) { StringGrid1DrawCell(section, rect); });
}

void TPLUGrid::SetHeaderButtons(QToolButton *priceButton, QToolButton *unitButton)
{
    priceHeaderButton = priceButton;
    unitHeaderButton = unitButton;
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
    const QRect target(ColumnHeader()->mapTo(this, rect.topLeft()), rect.size());
    if (button->geometry() != target)
        button->setGeometry(target);
    if (!button->isVisible())
        button->show();
}

QRect TPLUGrid::CellRect(int col, int row) const
{
    const QRect inViewport = visualRect(model->index(row - 1, TPLUGridModel::ModelColumn(col)));
    return {viewport()->mapTo(this, inViewport.topLeft()), inViewport.size()};
}
