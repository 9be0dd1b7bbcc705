// The key sheet's geometry at 600 dpi, the key cases (one name, two names, no upper name, a
// lower name of blanks only) and the page as drawn on a 600-dpi image.

#include "printing/KeySheetLayout.h"
#include "printing/PrintJobs.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

constexpr int Dpi = 600;
constexpr int DotsPerMeter = 23622; // 600 dpi

QStringList Names(std::initializer_list<std::pair<int, const char *>> given)
{
    QStringList names(70);
    for (const auto &[plu, name] : given)
        names[plu - 1] = QString::fromUtf8(name);
    return names;
}

TEST(KeySheetLayoutTest, GeometryAt600Dpi)
{
    const TKeySheetPlan plan = PlanKeySheet(Names({}), Dpi, Dpi);

    EXPECT_EQ(plan.Frame, QRect(709, 354, 3000, 2211));
    ASSERT_EQ(plan.Keys.size(), 35u);
    const QRect first = plan.Keys[0].Key;
    EXPECT_EQ(first.left(), 827);                    // 35.0 mm
    EXPECT_EQ(first.top(), 465);                     // 19.7 mm
    EXPECT_EQ(first.width(), 390);                   // 16.5 mm
    EXPECT_EQ(plan.Keys[1].Key.left(), 1217);        // 51.5 mm, each sum converted whole
    EXPECT_EQ(plan.Keys[7].Key.top(), 855);          // row 1: 36.2 mm
    EXPECT_EQ(plan.Keys[34].Key.left(), 3165);       // column 6: 134.0 mm
    EXPECT_EQ(plan.Keys[34].Key.bottom() + 1, 2414); // row 4: 85.7 mm + 16.5 mm
}

TEST(KeySheetLayoutTest, AxesConvertWithTheirOwnResolution)
{
    const TKeySheetPlan plan = PlanKeySheet(Names({}), 300, 600);
    EXPECT_EQ(plan.Frame, QRect(354, 354, 1500, 2211));
}

TEST(KeySheetLayoutTest, KeyCases)
{
    const TKeySheetPlan plan = PlanKeySheet(Names({{1, "Apples"},
                                                   {36, "Pears"},
                                                   {2, "Bread"},
                                                   {38, "Milk"},
                                                   {4, "  Tea  "},
                                                   {39, "        "},
                                                   {35, "Last"},
                                                   {70, "Seventy"}}),
                                            Dpi, Dpi);

    const TKeyPlan &two = plan.Keys[0];
    EXPECT_EQ(two.Upper, "Apples");
    EXPECT_EQ(two.Lower, "Pears");
    ASSERT_TRUE(two.HasLine);
    EXPECT_EQ(two.LineY, (465 + 855) / 2);
    EXPECT_EQ(two.UpperArea, QRect(827, 465, 390, 195));
    EXPECT_EQ(two.LowerArea, QRect(827, 660, 390, 195));

    const TKeyPlan &one = plan.Keys[1]; // Bread, lower PLU 37 has no name
    EXPECT_EQ(one.Upper, "Bread");
    EXPECT_FALSE(one.HasLine);
    EXPECT_EQ(one.UpperArea, one.Key);

    const TKeyPlan &lowerOnly = plan.Keys[2]; // PLU 3 has no name, PLU 38 has
    EXPECT_TRUE(lowerOnly.HasLine);
    EXPECT_TRUE(lowerOnly.Upper.isEmpty());
    EXPECT_EQ(lowerOnly.Lower, "Milk");

    const TKeyPlan &padded = plan.Keys[3]; // a lower name of blanks is no name
    EXPECT_EQ(padded.Upper, "Tea");
    EXPECT_FALSE(padded.HasLine);

    EXPECT_EQ(plan.Keys[34].Upper, "Last");
    EXPECT_EQ(plan.Keys[34].Lower, "Seventy");
    EXPECT_FALSE(plan.Keys[4].HasLine);
}

TEST(KeySheetLayoutTest, NamesAreCutTo80Characters)
{
    QStringList names = Names({});
    names[0] = QString(100, u'x');
    EXPECT_EQ(PlanKeySheet(names, Dpi, Dpi).Keys[0].Upper, QString(80, u'x'));
}

// The page drawn on a 600-dpi image: the frame's edges, the separating line only where a key
// has two names, and each name inside its own half.
class KeySheetDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = QImage(3800, 2600, QImage::Format_RGB32);
        image.setDotsPerMeterX(DotsPerMeter);
        image.setDotsPerMeterY(DotsPerMeter);
        image.fill(Qt::white);
        plan = PlanKeySheet(Names({{1, "Apples"}, {36, "Pears"}, {2, "Bread"}, {38, "Milk"}}), Dpi, Dpi);
        QFont font = KeySheetStartFont();
        QPainter painter(&image);
        DrawKeySheet(painter, plan, DeviceFont(font, Dpi));
    }

    bool Dark(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }

    /// Dark pixels inside area (its edges excluded).
    int DarkIn(const QRect &area) const
    {
        int count = 0;
        for (int y = area.top() + 1; y < area.bottom(); ++y)
            for (int x = area.left() + 1; x < area.right(); ++x)
                count += Dark(x, y) ? 1 : 0;
        return count;
    }

    QImage image;
    TKeySheetPlan plan;
};

TEST_F(KeySheetDrawingTest, FrameLinesAndNames)
{
    EXPECT_TRUE(Dark(709, 1000));
    EXPECT_TRUE(Dark(709 + 3000 - 1, 1000));
    EXPECT_FALSE(Dark(708, 1000));
    EXPECT_FALSE(Dark(709 + 3000, 1000));
    EXPECT_TRUE(Dark(2000, 354));

    const TKeyPlan &two = plan.Keys[0];
    EXPECT_TRUE(Dark(two.Key.left() + 5, two.LineY));
    EXPECT_TRUE(Dark(two.Key.right() - 5, two.LineY));
    EXPECT_GT(DarkIn(two.UpperArea.adjusted(0, 0, 0, -2)), 0);
    EXPECT_GT(DarkIn(two.LowerArea.adjusted(0, 2, 0, 0)), 0);

    const TKeyPlan &one = plan.Keys[1];
    EXPECT_FALSE(Dark(one.Key.left() + 5, (one.Key.top() + one.Key.bottom()) / 2));
    EXPECT_GT(DarkIn(one.Key), 0);

    // The upper half of a key with only a lower name stays empty.
    const TKeyPlan &lowerOnly = plan.Keys[2];
    EXPECT_EQ(DarkIn(lowerOnly.UpperArea.adjusted(0, 0, 0, -2)), 0);
    EXPECT_GT(DarkIn(lowerOnly.LowerArea.adjusted(0, 2, 0, 0)), 0);
    // Keys without names draw nothing, not even an outline.
    EXPECT_EQ(DarkIn(plan.Keys[10].Key.adjusted(-2, -2, 2, 2)), 0);
}

TEST(KeySheetTextTest, ShortTextIsCentredVerticallyLongTextIsClipped)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMeter);
    image.setDotsPerMeterY(DotsPerMeter);
    QFont font = KeySheetStartFont();
    font.setPixelSize(60);
    const QFontMetrics metrics(font, &image);
    const QRect area(0, 0, 390, 195);

    const QRect centred = CentredTextArea(metrics, area, QStringLiteral("Apples"));
    EXPECT_GT(centred.top(), 0);
    EXPECT_EQ(centred.top(), area.bottom() - centred.bottom()); // the same space above and below
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten eleven");
    EXPECT_EQ(CentredTextArea(metrics, area, longText), area);

    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    DrawCentredText(painter, area, longText);
    painter.end();
    for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, area.bottom() + 3), QColor(Qt::white).rgb()) << "drawn below at x " << x;
}

TEST(PrintKeySheetTest, TurnsAPortraitDeviceToLandscape)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(Dpi);
    ASSERT_EQ(writer.pageLayout().orientation(), QPageLayout::Portrait);

    EXPECT_TRUE(PrintKeySheet(writer, Names({{1, "苹果"}, {36, "梨"}}), KeySheetStartFont()));

    EXPECT_EQ(writer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
}

TEST(PrintKeySheetTest, StartFontIsElevenPixelsOfAChineseFont)
{
    const QFont font = KeySheetStartFont();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(DeviceFont(font, 600).pixelSize(), 69); // 11 px at 96 dpi
    QFont points = font;
    points.setPointSize(12);
    EXPECT_EQ(DeviceFont(points, 600).pointSize(), 12);
}

} // namespace
