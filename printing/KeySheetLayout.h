#pragma once
// The key sheet: the 70 PLU names laid out as 5 rows of 7 keys inside a frame, two names per
// key (PLU k + 1 above, PLU k + 36 below), at fixed millimetre positions measured from the
// printable area's top left corner.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace KeySheetLayout {

constexpr double FrameLeft = 30.0;
constexpr double FrameTop = 15.0;
constexpr double FrameWidth = 127.0;
constexpr double FrameHeight = 93.6;
constexpr double KeySize = 16.5;
constexpr double KeyAreaTop = 17.0;
constexpr double KeyAreaLeftInset = 5.0;
constexpr double KeyAreaTopInset = 2.7;
constexpr int KeyRows = 5;
constexpr int KeyColumns = 7;
constexpr int KeyCount = KeyRows * KeyColumns;
constexpr int MaxNameLength = 80;

/// Millimetres as device pixels at dpi dots per inch, rounded to the nearest integer.
int Pixels(double mm, int dpi);

} // namespace KeySheetLayout

/// One key as it is drawn. With no lower name the upper name fills the key and there is no line.
struct TKeyPlan {
    QRect Key; ///< the whole key (not outlined)
    bool HasLine = false;
    int LineY = 0;   ///< the separating line from Key.left() to Key.right()
    QRect UpperArea; ///< where the upper name is centred
    QString Upper;
    QRect LowerArea;
    QString Lower;
};

struct TKeySheetPlan {
    QRect Frame;
    std::vector<TKeyPlan> Keys; ///< key k = 7 x row + column
};

/// The sheet for names 1 to 70 (index 0 is name 1; missing ones are empty). Names lose their
/// padding blanks (a name of blanks only is no name) and are cut to 80 characters. Rectangles
/// use the pixel edges of the description: right = left + px(16.5), and so on.
TKeySheetPlan PlanKeySheet(const QStringList &names, int dpiX, int dpiY);

/// Draws the plan with font (already scaled for the device): the keys' names centred and
/// word-wrapped in their areas, the separating lines, the outer frame. No fill.
void DrawKeySheet(QPainter &painter, const TKeySheetPlan &plan, const QFont &font);

/// Centres text in area: word-wrapped to its width, moved down by half the height it does not
/// need, each line centred, clipped at the area's edges.
void DrawCentredText(QPainter &painter, const QRect &area, const QString &text);

/// The area text takes when centred in area as DrawCentredText does.
QRect CentredTextArea(const QFontMetrics &metrics, const QRect &area, const QString &text);
