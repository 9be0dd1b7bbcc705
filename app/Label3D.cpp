/*
 * Paints a label's text three times, offset by one pixel each way, to look embossed.
 */
#include "app/Label3D.h"

#include <QPainter>

TLabel3D::TLabel3D(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void TLabel3D::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setFont(font());
    const QRect r = contentsRect();
    // Only alignment and single-line are passed, so word wrap and rich text are ignored here.
    const int flags = static_cast<int>(alignment()) | Qt::TextSingleLine;
    // The light copy goes one pixel up-left and the dark copy one pixel down-right. The text in
    // the window colour goes last, on top, so only the two edges stay visible.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(r.translated(-1, -1), flags, text());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(r.translated(1, 1), flags, text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(r, flags, text());
}
