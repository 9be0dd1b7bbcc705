#include "printing/PLUListLayout.h"

#include "plu/PLUText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace {
constexpr int PriceWidth = 8;
constexpr int NameWidth = 13;
constexpr double CharacterHeightAt96Dpi = 13;
} // namespace

QStringList PLUListLines(const TPLUTable &table)
{
    QStringList lines;
    const QString gap = QStringLiteral("  ");
    for (int row = 1; row <= TPLUTable::RowCount; ++row)
        lines << PadLeft(table.Cell(TPLUTable::PriceCol, row), PriceWidth) + gap +
                     PadRight(TrimBlanks(table.Cell(TPLUTable::NameCol, row)), NameWidth) + gap +
                     table.Cell(TPLUTable::UnitCol, row);
    return lines;
}

QFont PLUListFont(int dpiY)
{
    const QString courier = QStringLiteral("Courier New");
    QFont font = QFontDatabase::hasFamily(courier) ? QFont(courier)
                                                   : QFontDatabase::systemFont(QFontDatabase::FixedFont);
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
        painter.drawText(0, top + metrics.ascent(), line);
        top += lineHeight;
    }
    return pages;
}
