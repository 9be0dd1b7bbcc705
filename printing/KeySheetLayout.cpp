/*
 * Turns the 70 names into pixel rectangles for a device resolution, then draws them. PlanKeySheet
 * converts each millimetre position to pixels separately for x and y and builds one TKeyPlan per
 * key, row by row. DrawKeySheet paints only what the plan holds, so the layout can be checked
 * without a painter. Text placement goes through CentredTextArea, which both drawing and measuring
 * use.
 */
#include "printing/KeySheetLayout.h"

#include "plu/PLUText.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

using namespace KeySheetLayout;

namespace {

constexpr int TextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// The rectangle of corners (left, top) and (right, bottom) in the description's sense: QRect's
// right and bottom are one pixel inside those edges.
QRect Edges(int left, int top, int right, int bottom)
{
    // Edges(0, 0, 10, 10) gives a rectangle of width 10 whose right() is 9.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString Name(const QStringList &names, int index)
{
    // An index past the list's end gives an empty name, so a short list leaves its keys blank.
    return index < names.size() ? TrimBlanks(names.at(index)).left(MaxNameLength) : QString();
}

TKeyPlan PlanKey(const QStringList &names, int row, int column, int dpiX, int dpiY)
{
    // Each left or top edge is rounded on its own, and right and bottom add the rounded key size,
    // so every key has the same pixel size. At 600 dpi, column 0's left is lround(35 / 25.4 * 600)
    // = 827.
    const int left = Pixels(FrameLeft + KeyAreaLeftInset + column * KeySize, dpiX);
    const int top = Pixels(KeyAreaTop + KeyAreaTopInset + row * KeySize, dpiY);
    const int right = left + Pixels(KeySize, dpiX);
    const int bottom = top + Pixels(KeySize, dpiY);
    // The upper name is at index k (PLU k + 1), and the lower name is at index k + 35 (PLU k +
    // 36).
    const int k = KeyColumns * row + column;
    TKeyPlan key;
    key.Key = Edges(left, top, right, bottom);
    key.Upper = Name(names, k);
    key.Lower = Name(names, k + KeyCount);
    if (key.Lower.isEmpty()) {
        key.UpperArea = key.Key;
        return key;
    }
    // Example: with top 100 and bottom 490, both middle and LineY are 295, the edge the two halves
    // share.
    const int middle = top + (bottom - top) / 2;
    key.HasLine = true;
    key.LineY = (top + bottom) / 2;
    key.UpperArea = Edges(left, top, right, middle);
    key.LowerArea = Edges(left, middle, right, bottom);
    return key;
}

} // namespace

int KeySheetLayout::Pixels(double mm, int dpi)
{
    // Example: 16.5 mm at 600 dpi is 389.76, rounded to 390.
    return static_cast<int>(std::lround(mm / 25.4 * dpi));
}

TKeySheetPlan PlanKeySheet(const QStringList &names, int dpiX, int dpiY)
{
    TKeySheetPlan plan;
    plan.Frame = QRect(Pixels(FrameLeft, dpiX), Pixels(FrameTop, dpiY), Pixels(FrameWidth, dpiX),
                       Pixels(FrameHeight, dpiY));
    for (int row = 0; row < KeyRows; ++row)
        for (int column = 0; column < KeyColumns; ++column)
            plan.Keys.push_back(PlanKey(names, row, column, dpiX, dpiY));
    return plan;
}

QRect CentredTextArea(const QFontMetrics &metrics, const QRect &area, const QString &text)
{
    // If the wrapped text needs the whole height or more, the area is returned unchanged and the
    // text is clipped at its edges.
    const int needed = metrics.boundingRect(area, TextFlags, text).height();
    if (needed >= area.height())
        return area;
    // Spare space is split evenly: an area 100 high with text 40 high leaves 30 above and 30
    // below.
    const int spare = (area.height() - needed) / 2;
    return area.adjusted(0, spare, 0, -spare);
}

void DrawCentredText(QPainter &painter, const QRect &area, const QString &text)
{
    if (text.isEmpty())
        return;
    const QRect centred = CentredTextArea(QFontMetrics(painter.font(), painter.device()), area, text);
    // The clip is set between save and restore so that it does not limit the lines and frame drawn
    // later.
    painter.save();
    painter.setClipRect(centred);
    painter.drawText(centred, TextFlags, text);
    painter.restore();
}

void DrawKeySheet(QPainter &painter, const TKeySheetPlan &plan, const QFont &font)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A pen of width 0 is a cosmetic one-pixel pen on any device.
    painter.setPen(QPen(Qt::black, 0));
    painter.setFont(font);
    for (const TKeyPlan &key : plan.Keys) {
        if (key.HasLine)
            painter.drawLine(key.Key.left(), key.LineY, key.Key.left() + key.Key.width(), key.LineY);
        DrawCentredText(painter, key.UpperArea, key.Upper);
        DrawCentredText(painter, key.LowerArea, key.Lower);
    }
    // Outline only: QRect's width is drawn from left to left + width, as the frame's edges.
    painter.drawRect(plan.Frame.adjusted(0, 0, -1, -1));
    painter.restore();
}
