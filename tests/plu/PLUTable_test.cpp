/*
 * Exercises the PLU grid and its byte-image helpers under the price fixture: clearing in each
 * price mode, the change and reset signals, unit lookup, padding and trimming, field decoding from
 * byte buffers, and the four-byte PLU image built from a price and applied back to a row. A test
 * puts its price mode in force with UseMode before it reads formatted text, because the table
 * formats prices with the settings current at each call.
 */
#include "PriceTestSupport.h"
#include "plu/DecodeField.h"
#include "plu/PLUImage.h"
#include "plu/PLUTable.h"
#include "plu/PLUText.h"

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class PLUTableTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        table.ClearTable(); // in the settings of this test, not those of the one before
    }

    TPLUTable table;
};

TEST_F(PLUTableTest, ClearTableInEachMode)
{
    // Each mode's cleared price text has as many zero decimals as the mode has.
    const struct {
        TPriceModeIndex mode;
        const char *zero;
    } cases[] = {{pmDecimal0, "0"}, {pmDecimal1, "0.0"}, {pmDecimal2Yes, "0.00"}, {pmDecimal3Yes, "0.000"}};
    for (const auto &c : cases) {
        UseMode(c.mode);
        table.SetPrice(7, "5");
        table.SetCell(2, 7, "Tea");
        table.SetUnit(7, 1);
        // The numeric price is set directly so that the check below shows ClearTable resets it
        // along with the cell texts.
        table.PLUTable(7).Price = 5;
        table.CurrentFileName = "x.SLX";
        table.TableModified = true;
        table.ClearTable();
        EXPECT_EQ(table.Cell(1, 7), c.zero);
        EXPECT_EQ(table.RawPrice(7), c.zero);
        EXPECT_EQ(table.Cell(2, 7), "");
        // A cleared unit is index 0, whose name is kg, although row 7 was set to index 1 above.
        EXPECT_EQ(table.Cell(3, 7), "kg");
        EXPECT_EQ(table.UnitIndex(7), 0);
        EXPECT_EQ(table.PLUTable(7).Price, 0);
        EXPECT_TRUE(table.CurrentFileName.isEmpty());
        EXPECT_FALSE(table.TableModified);
    }
    // The loop left pmDecimal3Yes in force, so the cleared price gets three decimals with the
    // German comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    table.ClearTable();
    EXPECT_EQ(table.Cell(1, 70), "0,000");
    EXPECT_EQ(table.Cell(0, 70), "U70");

    // A hand-edited config.ini with an unknown decimal count still clears every price.
    Prices().Options.PriceDecimal = 5;
    Prices().UpdatePriceFormat();
    table.SetPrice(1, "5");
    table.ClearTable();
    EXPECT_EQ(table.Cell(1, 1), "0");
    EXPECT_EQ(Prices().FormatPrice(12.5), "12,5"); // shown, not lost
}

TEST_F(PLUTableTest, SignalsAndUnits)
{
    std::vector<std::pair<int, int>> changed;
    int resets = 0;
    QObject::connect(&table, &TPLUTable::CellChanged,
                     [&](int col, int row) { changed.emplace_back(col, row); });
    QObject::connect(&table, &TPLUTable::TableReset, [&] { ++resets; });
    table.SetCell(2, 3, "Tea");
    table.SetCell(2, 3, "Tea"); // unchanged text: no signal
    table.SetCell(4, 3, "x");   // outside the grid: ignored
    table.SetCell(2, 71, "x");
    // A unit change reports column 3, the unit text column, hence the pair {3, 5} below.
    table.SetUnit(5, 1);
    table.SetUnit(6, -1); // no unit name: the text stays
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 3}, {3, 5}}), changed);
    EXPECT_EQ(table.UnitIndex(6), -1);
    EXPECT_EQ(table.Cell(3, 6), "kg");
    table.ClearTable();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(changed.size(), 2u); // the reset stands for every cell

    // The lookup ignores case, since the shown name is Pzs, but it does not ignore trailing
    // blanks: kg with a space finds nothing.
    EXPECT_EQ(TPLUTable::FindUnit("PZS"), 1);
    EXPECT_EQ(TPLUTable::FindUnit("kg "), -1);
}

TEST_F(PLUTableTest, PadAndTrim)
{
    EXPECT_EQ(PadLeft("12.50", 8), "   12.50");
    EXPECT_EQ(PadLeft("123456789", 8), "123456789");
    EXPECT_EQ(PadRight("Apples", 13), "Apples       ");
    EXPECT_EQ(PadRight("", 3), "   ");
    EXPECT_EQ(TrimBlanks(" \t\x01 a b\r\n"), "a b");
}

TEST_F(PLUTableTest, DecodeFieldCases)
{
    const Bytes number{0x00, 0x01, 0xF4};
    QString error;
    // With 2 as the first argument the bytes read as a big-endian integer: 0x0001F4 is 500. The
    // last argument divides by ten once per decimal, so 2 decimals give 5, and bytes 1 to 2 with 1
    // decimal give 50.
    EXPECT_DOUBLE_EQ(DecodeField(2, number, 0, 3, 0, &error).toDouble(), 500);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_DOUBLE_EQ(DecodeField(2, number, 0, 3, 2).toDouble(), 5);
    EXPECT_DOUBLE_EQ(DecodeField(2, number, 1, 2, 1).toDouble(), 50);
    EXPECT_EQ(DecodeField(4, Bytes{0x41, 0x42, 0x00, 0x43, 0x44}, 0, 5, 0).toString(), "AB");
    EXPECT_EQ(DecodeField(4, Bytes{0x41, 0x42, 0x43}, 1, 2, 0).toString(), "BC");

    EXPECT_FALSE(DecodeField(2, number, 1, 3, 0, &error).isValid()); // past the end
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(DecodeField(2, Bytes(9, 1), 0, 9, 0, &error).isValid());
    EXPECT_FALSE(DecodeField(3, number, 0, 1, 0, &error).isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PLUTableTest, BuildImage)
{
    TArvelencode codec;
    // Byte 0 of each image is the unit code and bytes 1 to 3 hold the price scaled by its
    // decimals, big-endian: 12.50 at two decimals is 1250, 0x0004E2.
    const struct {
        TPriceModeIndex mode;
        const char *price;
        std::uint8_t unitCode;
        Bytes expected;
    } cases[] = {
        {pmDecimal2Yes, "12.50", 0, {0x00, 0x00, 0x04, 0xE2}},
        {pmDecimal2Yes, "1.00", 7, {0x07, 0x00, 0x00, 0x64}},
        {pmDecimal2Yes, "", 0, {0x00, 0x00, 0x00, 0x00}},         // not a number: 0
        {pmDecimal2Yes, "-1.00", 0, {0x00, 0xFF, 0xFF, 0xFF}},    // wraps around
        {pmDecimal2Yes, "200000", 0, {0x00, 0x13, 0x12, 0xD0}},   // leading digits kept
        {pmDecimal2Yes, "99999.99", 0, {0x00, 0x98, 0x96, 0x7F}}, // 9999999
        {pmDecimal0, "12.5", 0, {0x00, 0x00, 0x00, 0x0C}},
        {pmDecimal0, "13.5", 0, {0x00, 0x00, 0x00, 0x0E}},
        {pmDecimal0, "1e30", 0, {0x00, 0x00, 0x00, 0x00}},
    };
    // In pmDecimal0, 12.5 becomes 12 and 13.5 becomes 14, so halves round to even.
    for (const auto &c : cases) {
        UseMode(c.mode);
        std::array<std::uint8_t, 65> dataBuffer{};
        EXPECT_TRUE(PLUImage::Build(codec, dataBuffer, c.price, c.unitCode)) << c.price;
        EXPECT_EQ(Bytes(dataBuffer.begin(), dataBuffer.begin() + 4), c.expected) << c.price;
    }
    UseMode(pmDecimal2Yes);
    EXPECT_EQ(PLUImage::UnitCode(0, 7), 0);
    EXPECT_EQ(PLUImage::UnitCode(1, 0), 7);
    EXPECT_EQ(PLUImage::UnitCode(-1, 7), 7); // a unit with no name repeats the previous PLU's code

    // UnitCode maps index 0 to 0 and index 1 to 7. The calls share unitCode from row to row: row 4
    // sets 7, and row 5, with no unit name, repeats it, so the image left by the last row has 7.
    table.SetUnitIndex(4, 1);
    table.SetUnitIndex(5, -1);
    std::uint8_t unitCode = PLUImage::UnitCodeKg;
    std::array<std::uint8_t, 4> image{};
    for (int row = 1; row <= 5; ++row)
        PLUImage::BuildRow(codec, table, row, image, unitCode);
    EXPECT_EQ(image[0], 7);
}

TEST_F(PLUTableTest, ApplyImage)
{
    // Code 7 selects Pzs, and 0x003039 is 12345, shown as 123.45 in the fixture's default
    // two-decimal mode.
    const Bytes pzs{0x07, 0x00, 0x30, 0x39};
    PLUImage::Apply(table, 1, pzs);
    EXPECT_EQ(table.UnitIndex(1), 1);
    EXPECT_EQ(table.Cell(3, 1), "Pzs");
    EXPECT_EQ(table.Cell(1, 1), "123.45");
    EXPECT_EQ(table.RawPrice(1), "123.45");

    UseMode(pmDecimal0);
    PLUImage::Apply(table, 2, Bytes{0x05, 0x00, 0x30, 0x39}); // unknown code keeps the index
    EXPECT_EQ(table.UnitIndex(2), 0);
    EXPECT_EQ(table.Cell(1, 2), "12345");
    PLUImage::Apply(table, 1, Bytes{0x00, 0xFF, 0xFF, 0xFF}); // no range check on received prices
    EXPECT_EQ(table.UnitIndex(1), 0);
    EXPECT_EQ(table.Cell(3, 1), "kg");
    EXPECT_EQ(table.Cell(1, 1), "16777215");
}

} // namespace
