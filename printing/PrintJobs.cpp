/*
 * Each job begins its own QPainter on the device, sets a font scaled to the device's logical dpi,
 * and draws through the layout code. It returns the result of painter.end(). The key sheet font is
 * chosen at screen size and is scaled only here, when it is printed.
 */
#include "printing/PrintJobs.h"

#include "printing/KeySheetLayout.h"
#include "printing/PLUListLayout.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace {
constexpr int StartFontPixels = 11;
constexpr double ScreenDpi = 96;
} // namespace

bool PrintPLUList(QPagedPaintDevice &device, const TPLUTable &table)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setFont(PLUListFont(device.logicalDpiY()));
    // DrawTextLines may start new pages on the device; the page count it returns is not used.
    DrawTextLines(painter, device, PLUListLines(table));
    return painter.end();
}

QStringList KeySheetNames(const TPLUTable &table)
{
    QStringList names;
    for (int row = 1; row <= TPLUTable::RowCount; ++row)
        names << table.Cell(TPLUTable::NameCol, row);
    return names;
}

QFont KeySheetStartFont()
{
    QString family;
    // The first of the two family names that is installed is kept.
    for (const QString &simHei : {QStringLiteral("SimHei"), QString::fromUtf8("黑体")})
        if (family.isEmpty() && QFontDatabase::hasFamily(simHei))
            family = simHei;
    if (family.isEmpty()) {
        // The fallback is the first family the font database lists for simplified Chinese.
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        if (!chinese.isEmpty())
            family = chinese.constFirst();
    }
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setPixelSize(StartFontPixels);
    return font;
}

QFont DeviceFont(const QFont &font, int dpiY)
{
    QFont scaled = font;
    // Example: 11 pixels at 600 dpi gives 11 * 600 / 96 = 68.75, rounded to 69. A size set in
    // points has pixelSize -1 and is kept.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * dpiY / ScreenDpi))));
    return scaled;
}

bool PrintKeySheet(QPagedPaintDevice &device, const QStringList &names, const QFont &font)
{
    // The orientation changes before the painter begins, so the page it draws on is already
    // landscape.
    if (device.pageLayout().orientation() == QPageLayout::Portrait)
        device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const TKeySheetPlan plan = PlanKeySheet(names, device.logicalDpiX(), device.logicalDpiY());
    DrawKeySheet(painter, plan, DeviceFont(font, device.logicalDpiY()));
    return painter.end();
}
