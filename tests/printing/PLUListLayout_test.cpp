// The printed PLU list: its lines' padding, a long name widening its line, the font, and a list
// breaking across pages; and PDF files written whole or not at all.

#include "platform/FileError.h"
#include "printing/PLUListLayout.h"
#include "printing/PdfFile.h"
#include "printing/PrintJobs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PLUListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the default locale to C for each test, so any locale-aware number formatting inside
        // the list code gives the same text on every machine the tests run on.
        QLocale::setDefault(QLocale::c());
        // A fresh table per test: cells the test does not set keep the table's own defaults, which
        // the expectations read back through Cell() instead of spelling out.
        table = std::make_unique<TPLUTable>();
    }
    std::unique_ptr<TPLUTable> table;
};

TEST_F(PLUListTest, LinesArePaddedAndALongNameWidensItsLine)
{
    // Row 1 shows the padding: the price is right-aligned in 8 columns ("1.50" gets 4 spaces),
    // then 2 spaces, the trimmed name "Tea" padded to 13, then 2 spaces and the unit.
    table->SetCell(TPLUTable::PriceCol, 1, QStringLiteral("1.50"));
    table->SetCell(TPLUTable::NameCol, 1, QStringLiteral("  Tea  "));
    table->SetCell(TPLUTable::UnitCol, 1, QStringLiteral("kg"));
    table->SetCell(TPLUTable::PriceCol, 2, QStringLiteral("123456.78"));
    table->SetCell(TPLUTable::NameCol, 2, QStringLiteral("Fourteen chars"));
    table->SetCell(TPLUTable::UnitCol, 2, QStringLiteral("Pzs"));
    // 苹果 fills 4 of the name's 13 columns, so 9 pad spaces plus the 2-space separator give the 11
    // spaces expected before the unit.
    table->SetCell(TPLUTable::NameCol, 3, QString::fromUtf8("苹果")); // two columns a character

    const QStringList lines = PLUListLines(*table);

    // PLUListLines gives one line for every one of the 70 rows, filled or not.
    ASSERT_EQ(lines.size(), 70);
    EXPECT_EQ(lines[0], "    1.50  Tea            kg");
    // A 9-character price and a 14-character name overflow their 8 and 13 columns; the line grows
    // instead of cutting them.
    EXPECT_EQ(lines[1], "123456.78  Fourteen chars  Pzs"); // neither text is cut
    EXPECT_EQ(lines[2], QStringLiteral("%1  ").arg(table->Cell(1, 3), 8) + QString::fromUtf8("苹果") +
                            QString(9 + 2, u' ') + table->Cell(3, 3));
    EXPECT_EQ(lines[69].left(10), QString(8 - table->Cell(1, 70).size(), u' ') + table->Cell(1, 70) + "  ");
    // Width 8 + 2 + 13 + 2 plus the unit shows that an empty name still takes its full 13 columns.
    EXPECT_EQ(lines[69].size(), 8 + 2 + 13 + 2 + table->Cell(3, 70).size()); // rows without a name too
}

TEST_F(PLUListTest, ChineseNamesKeepTheUnitColumnInLine)
{
    table->SetCell(TPLUTable::NameCol, 1, QStringLiteral("Tomatoes"));
    table->SetCell(TPLUTable::NameCol, 2, QString::fromUtf8("苹果猪肉"));
    const QStringList lines = PLUListLines(*table);
    QImage image(1600, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = PLUListFont(96);
    // The font is enlarged to 48 px so a column's width in pixels is large enough to compare ink
    // positions.
    font.setPixelSize(48);
    painter.setFont(font);
    DrawColumnLine(painter, 80, lines[0]);
    DrawColumnLine(painter, 200, lines[1]);
    painter.end();

    // Both lines end in the same unit: its last ink must stand in the same place.
    auto lastInk = [&image](int top, int bottom) {
        for (int x = image.width() - 1; x >= 0; --x)
            for (int y = top; y < bottom; ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    const int latin = lastInk(20, 110);
    ASSERT_GT(latin, 0);
    // A tolerance of 1 pixel allows for antialiasing at the glyph edge.
    EXPECT_NEAR(lastInk(140, 230), latin, 1);
}

TEST_F(PLUListTest, FontIsBoldFixedPitchThirteenPixelsAt96Dpi)
{
    const QFont font = PLUListFont(96);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(QFontInfo(font).fixedPitch());
    EXPECT_EQ(font.pixelSize(), 13);
    // 13 px scales by 600 / 96: 13 × 600 / 96 = 81.25, kept as 81.
    EXPECT_EQ(PLUListFont(600).pixelSize(), 81);
}

TEST_F(PLUListTest, SeventyLinesBreakAcrossPages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    // A page of 60 mm of which 40 mm are for lines: 1.5 cm of 13-pixel lines is far below 70.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(100, 60), QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter painter(&writer);
    painter.setFont(PLUListFont(600));
    const int lineHeight = QFontMetrics(painter.font(), &writer).lineSpacing();
    // writer.height() is the paintable height inside the margins, about 945 pixels for 40 mm at
    // 600 dpi, so perPage is the number of whole lines that fit.
    const int perPage = writer.height() / lineHeight;
    ASSERT_GT(perPage, 0);
    // Fewer than 70 lines per page guarantees the list needs more than one page.
    ASSERT_LT(perPage, 70);

    const int pages = DrawTextLines(painter, writer, PLUListLines(*table));
    painter.end();

    // Ceiling division: for example perPage 20 gives (70 + 19) / 20 = 4 pages.
    EXPECT_EQ(pages, (70 + perPage - 1) / perPage);
}

TEST_F(PLUListTest, PrintsToAPdfFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");

    // The callback draws the list on the device WritePdfFile supplies; its bool result tells
    // WritePdfFile whether drawing succeeded.
    WritePdfFile(path,
                 QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)), 600,
                 [this](QPagedPaintDevice &device) { return PrintPLUList(device, *table); });

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"list.pdf"}); // no temporary left
}

TEST_F(PLUListTest, APdfThatCannotBeWrittenIsNamedAndLeavesNothing)
{
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the file cannot be created.
    const QString path = dir.filePath("missing/list.pdf");
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    try {
        WritePdfFile(path, layout, 600,
                     [this](QPagedPaintDevice &device) { return PrintPLUList(device, *table); });
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        // The error names the full path followed by the reason.
        EXPECT_EQ(e.Text(), path + ": File not found");
    }
    // Nothing, not even a partial file, is left in the directory.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(PLUListTest, AFailedDrawingLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());

    // A callback returning false stands for a failed drawing: WritePdfFile must throw and must not
    // touch the existing file.
    EXPECT_THROW(WritePdfFile(path, layout, 600, [](QPagedPaintDevice &) { return false; }), EInOutError);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
}

} // namespace
