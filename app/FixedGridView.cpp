/*
 * Sets up a table view whose top and left headers are TGridHeader instances. A drawn corner cell
 * covers Qt's corner button. All three ask callbacks for their texts each time they paint.
 * SetFixedSizes and SetRowHeight change the headers' sizes, and updateGeometries keeps the corner
 * over the space where the headers meet.
 */
#include "app/FixedGridView.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace {

// The top-left fixed cell: a header face with its text.
class TFixedCorner : public QWidget {
public:
    // textOf is called on every paint, so a changed title appears the next time the corner
    // repaints.
    TFixedCorner(std::function<QString()> textOf, QWidget *parent)
        : QWidget(parent), textOf(std::move(textOf))
    {
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        // initFrom copies state, palette and direction, so the corner's face matches the real
        // header sections.
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        painter.setFont(font());
        TGridHeader::DrawFixedText(painter, rect(), textOf());
    }

private:
    std::function<QString()> textOf;
};

} // namespace

TFixedGridView::TFixedGridView(TGridHeader::TTextOf columnTitle, TGridHeader::TTextOf rowTitle,
                               std::function<QString()> cornerTitle, QWidget *parent)
    : QTableView(parent), columnHeader(new TGridHeader(Qt::Horizontal, std::move(columnTitle), this)),
      rowHeader(new TGridHeader(Qt::Vertical, std::move(rowTitle), this)),
      corner(new TFixedCorner(std::move(cornerTitle), this))
{
    setHorizontalHeader(columnHeader);
    setVerticalHeader(rowHeader);
    // Disabling the corner button stops a click on the corner from selecting every cell.
    setCornerButtonEnabled(false);
    columnHeader->setSectionResizeMode(QHeaderView::Interactive);
    // Rows are fixed, so every row takes the default section size that SetRowHeight sets.
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 lets the sizes go below the style's usual minimum section size.
    rowHeader->setMinimumSectionSize(1);
    columnHeader->setMinimumSectionSize(1);
    setShowGrid(true);
}

void TFixedGridView::SetFixedSizes(int fixedColumnWidth, int fixedRowHeight)
{
    // The fixed column is the row header, so its width is the header's width, and the fixed row's
    // height is the column header's height.
    rowHeader->setFixedWidth(fixedColumnWidth);
    columnHeader->setFixedHeight(fixedRowHeight);
}

void TFixedGridView::SetRowHeight(int height)
{
    rowHeader->setDefaultSectionSize(height);
}

void TFixedGridView::updateGeometries()
{
    // Qt positions the headers here, so the corner is placed afterwards from their final sizes.
    QTableView::updateGeometries();
    // Cover Qt's corner button with the drawn fixed cell.
    corner->setGeometry(frameWidth(), frameWidth(), rowHeader->width(), columnHeader->height());
    // Raising keeps the corner above its sibling widgets, whatever their stacking order.
    corner->raise();
}
