/*
 * Draws header sections as the grid's fixed cells: the style's header face, then navy text from a
 * callback, then an optional notification.
 */
#include "app/GridHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace {
constexpr QColor Navy(0, 0, 128);
} // namespace

TGridHeader::TGridHeader(Qt::Orientation orientation, TTextOf textOf, QWidget *parent)
    : QHeaderView(orientation, parent), textOf(std::move(textOf))
{
    // With clicking off, a header press neither sorts nor selects, and no section is ever
    // highlighted.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void TGridHeader::DrawFixedText(QPainter &painter, const QRect &rect, const QString &text)
{
    painter.save();
    painter.setPen(Navy);
    const int width = painter.fontMetrics().horizontalAdvance(text);
    // For example, text 90 pixels wide in an 80-pixel cell is left-aligned, so its beginning shows
    // and the clip hides the rest.
    const Qt::Alignment horizontal = width > rect.width() ? Qt::AlignLeft : Qt::AlignHCenter;
    painter.setClipRect(rect);
    painter.drawText(rect, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
    // save and restore undo the pen and clip, so the caller's painter state is unchanged.
    painter.restore();
}

void TGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // The option's text is cleared so the style draws only the face, and DrawFixedText alone draws
    // the text.
    option.text.clear();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->setFont(font());
    DrawFixedText(*painter, rect, textOf(logicalIndex));
    if (sectionPainted)
        sectionPainted(logicalIndex, rect);
}
