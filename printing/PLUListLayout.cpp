#include "printing/PLUListLayout.h"

#include "plu/PLUText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr int PriceWidth = 8;
constexpr int NameWidth = 13;
constexpr double CharacterHeightAt96Dpi = 13;

bool IsWide(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6);
}

} // namespace

int DisplayWidth(const QString &text)
{
    return std::accumulate(text.cbegin(), text.cend(), 0,
                           [](int width, QChar c) { return width + (IsWide(c) ? 2 : 1); });
}

void DrawColumnLine(QPainter &painter, int baseline, const QString &line)
{
    // The fixed-pitch font has no Chinese glyphs: the fallback font draws them a little narrower
    // than two columns, which would shift the rest of the line. Each wide character is therefore
    // placed on its own two columns, and each run of narrow ones at its first column.
    const qreal cell = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(u'0');
    int column = 0;
    qsizetype runStart = 0;
    int runColumn = 0;
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            painter.drawText(QPointF(runColumn * cell, baseline), line.mid(runStart, end - runStart));
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!IsWide(line.at(i))) {
            ++column;
            continue;
        }
        flush(i);
        painter.drawText(QPointF(column * cell, baseline), QString(line.at(i)));
        column += 2;
        runStart = i + 1;
        runColumn = column;
    }
    flush(line.size());
}

QStringList PLUListLines(const TPLUTable &table)
{
    QStringList lines;
    const QString gap = QStringLiteral("  ");
    for (int row = 1; row <= TPLUTable::RowCount; ++row) {
        const QString name = TrimBlanks(table.Cell(TPLUTable::NameCol, row));
        const int padding = std::max(0, NameWidth - DisplayWidth(name));
        lines << PadLeft(table.Cell(TPLUTable::PriceCol, row), PriceWidth) + gap + name +
                     QString(padding, u' ') + gap + table.Cell(TPLUTable::UnitCol, row);
    }
    return lines;
}

QString FixedPitchFamily()
{
    // The system's fixed-pitch font is only a name to the font matcher; what it gives must
    // really be fixed-pitch, or the list's columns would not line up.
    const QStringList preferred = {QStringLiteral("Courier New"),
                                   QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                                   QStringLiteral("DejaVu Sans Mono")};
    for (const QString &family : preferred)
        if (QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family))
            return family;
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family))
            return family;
    return preferred.at(1);
}

QFont PLUListFont(int dpiY)
{
    QFont font(FixedPitchFamily());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(CharacterHeightAt96Dpi * dpiY / 96.0))));
    return font;
}

int DrawTextLines(QPainter &painter, QPagedPaintDevice &device, const QStringList &lines)
{
    const QFontMetrics metrics(painter.font(), &device);
    const int lineHeight = std::max(1, metrics.lineSpacing());
    const int pageHeight = device.height();
    int pages = 1;
    int top = 0;
    for (const QString &line : lines) {
        // A page always takes at least one line, however small it is.
        if (top > 0 && top + lineHeight > pageHeight) {
            device.newPage();
            ++pages;
            top = 0;
        }
        DrawColumnLine(painter, top + metrics.ascent(), line);
        top += lineHeight;
    }
    return pages;
}
