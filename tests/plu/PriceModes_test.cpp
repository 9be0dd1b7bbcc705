/*
 * Checks the price mode table and the calls that change the mode. SetPriceMode puts a mode in
 * force, writes its keys to config.ini in the scratch folder and reformats the table's prices.
 * AdoptPriceCode picks a mode from the scale's code byte and saves it without touching the grid.
 * The fixture counts the beeps the reformat pass raises when a price is too large for the new
 * mode.
 */
#include "PriceTestSupport.h"
#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "plu/PLUTable.h"

#include <QDir>
#include <QFile>

namespace {

class PriceModesTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        table.ClearTable(); // in the settings of this test, not those of the one before
    }

    // Reads the key afresh from the file at ConfigPath on each call, giving missing when the key
    // is absent.
    QString ConfigValue(const char *key) const
    {
        return TIniFile(Prices().ConfigPath).ReadString("default", key, "missing");
    }

    TPLUTable table;
    int beeps = 0;
    std::function<void()> beep = [this] { ++beeps; };
};

TEST_F(PriceModesTest, ModeTableAndConfigKeys)
{
    const struct {
        TPriceModeIndex mode;
        const char *dot, *max, *length, *decimal, *format;
    } cases[] = {
        {pmDecimal0, "0", "9999999", "7", "0", "%d"},
        {pmDecimal1, "9", "999999.9", "8", "1", "%.1f"},
        {pmDecimal2No, "11", "99999.99", "8", "2", "%.2f"},
        {pmDecimal2Yes, "3", "99999.99", "8", "2", "%.2f"},
        {pmDecimal3No, "15", "9999.999", "8", "3", "%.3f"},
        {pmDecimal3Yes, "7", "9999.999", "8", "3", "%.3f"},
    };
    for (const auto &c : cases) {
        SetPriceMode(PriceModes()[c.mode], table, beep);
        EXPECT_EQ(ConfigValue("Price Dot"), c.dot) << c.mode;
        EXPECT_EQ(ConfigValue("Price Max"), c.max) << c.mode;
        EXPECT_EQ(ConfigValue("price length"), c.length) << c.mode;
        EXPECT_EQ(ConfigValue("price decimal"), c.decimal) << c.mode;
        EXPECT_EQ(Prices().PriceFormat, c.format) << c.mode;
        // Every mode's largest price is the scale's 9999999.
        const TPriceMode &m = PriceModes()[c.mode];
        // Rounding absorbs the floating error of the product, as in 9999.999 times 1000.
        EXPECT_DOUBLE_EQ(PriceSettings::RoundHalfEven(m.PriceMax * std::pow(10, m.PriceDecimal)), 9999999);
    }
    EXPECT_STREQ(PriceModes()[pmDecimal2Yes].Caption, "Price decimal (2+Yes)");
    EXPECT_STREQ(PriceModes()[pmDecimal3No].Handler, "Pricedecimal02Click");
}

TEST_F(PriceModesTest, ReformatKeepsTheUnformattedPrice)
{
    table.SetPrice(1, "12.344");
    SetPriceMode(PriceModes()[pmDecimal0], table, beep);
    EXPECT_EQ(table.Cell(1, 1), "12");
    EXPECT_EQ(table.Cell(1, 2), "0");
    // RawPrice still holds 12.344, so switching to two decimals shows 12.34 rather than the
    // rounded 12.
    SetPriceMode(PriceModes()[pmDecimal2Yes], table, beep);
    EXPECT_EQ(table.Cell(1, 1), "12.34");
    EXPECT_EQ(table.RawPrice(1), "12.344");
    // Reformatting changes only the shown text, so it neither beeps nor marks the table modified.
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(table.TableModified);
}

TEST_F(PriceModesTest, ReformatStopsAtTheFirstTooLargePrice)
{
    table.SetPrice(1, "1.5");
    table.SetPrice(2, "not a number");
    table.SetPrice(3, "12345");
    table.SetPrice(4, "2.5");
    // The largest three-decimal price is 9999.999. Row 3's 12345 is too large, so it is shown as
    // zero with one beep and the pass ends; a text that is no number shows as zero.
    SetPriceMode(PriceModes()[pmDecimal3Yes], table, beep);
    EXPECT_EQ(table.Cell(1, 1), "1.500");
    EXPECT_EQ(table.Cell(1, 2), "0.000");
    EXPECT_EQ(table.Cell(1, 3), "0.000");
    EXPECT_EQ(table.Cell(1, 4), "2.5"); // the pass stopped before row 4
    // Row 70 is never reached, so it keeps the two-decimal text it had.
    EXPECT_EQ(table.Cell(1, 70), "0.00");
    EXPECT_EQ(table.RawPrice(3), "12345");
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(ReformatPrices(table)); // no beep hook: still stops, still reports it
}

TEST_F(PriceModesTest, UnwritableConfigPropagatesAndSkipsReformat)
{
    // config.ini as a folder cannot be replaced by a file, even by root.
    ASSERT_TRUE(QDir().mkpath(Prices().ConfigPath + "/x"));
    table.SetPrice(1, "5");
    // The config write throws before the reformat step, so the grid keeps its old text.
    EXPECT_THROW(SetPriceMode(PriceModes()[pmDecimal1], table, beep), EIniFileException);
    EXPECT_EQ(Prices().Options.PriceDecimal, 1); // memory already changed
    EXPECT_EQ(table.Cell(1, 1), "5");            // not re-formatted
    EXPECT_THROW(AdoptPriceCode(3), EIniFileException);
}

TEST_F(PriceModesTest, AdoptingTheScaleCode)
{
    table.SetPrice(1, "12.344");
    EXPECT_TRUE(AdoptPriceCode(9));
    EXPECT_EQ(Prices().Options.PriceDecimal, 1);
    EXPECT_DOUBLE_EQ(Prices().Options.PriceMax, 999999.9);
    EXPECT_EQ(Prices().Options.PriceLength, 8);
    EXPECT_EQ(Prices().Options.PriceDot, 9);
    EXPECT_EQ(Prices().PriceFormat, "%.1f");
    EXPECT_EQ(ConfigValue("price decimal"), "1");
    EXPECT_EQ(ConfigValue("Price Dot"), "9");
    EXPECT_EQ(table.Cell(1, 1), "12.344"); // adoption does not re-format

    // Masked, 0xEB keeps 11, the code of the two-decimal mode with dot 11.
    EXPECT_TRUE(AdoptPriceCode(0xEB)); // high bits of the scale's byte are not the code
    EXPECT_EQ(Prices().Options.PriceDot, 11);
    EXPECT_EQ(Prices().Options.PriceDecimal, 2);

    // This snapshot of config.ini is taken before the unknown code 5, to show below that the file
    // is not rewritten.
    QByteArray before = [&] {
        QFile f(Prices().ConfigPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // No mode has code 5, so the call returns false and leaves options, format and file as they
    // were.
    EXPECT_FALSE(AdoptPriceCode(5));
    EXPECT_EQ(Prices().Options.PriceDot, 11);
    EXPECT_EQ(Prices().PriceFormat, "%.2f");
    QFile f(Prices().ConfigPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PriceModesTest, GermanLocaleWritesCommaMaximum)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetPriceMode(PriceModes()[pmDecimal1], table, beep);
    // The maximum is written with the locale's comma, and the cleared price follows the same
    // locale.
    EXPECT_EQ(ConfigValue("Price Max"), "999999,9");
    EXPECT_EQ(table.Cell(1, 1), "0,0");
}

} // namespace
