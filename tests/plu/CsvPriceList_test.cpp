/*
 * Tests the CSV price list: parsing raw bytes into PLU rows, the problem lists of rejected files,
 * and moving prices between CSV files and a TPLUTable. ParseCsvPriceList either returns every row
 * or throws ECsvPriceListError carrying every problem, each tagged with its line. The good and bad
 * inputs are parameterised cases printed by their description. On the table side,
 * ImportCsvPriceList merges rows into the table, ReadCsvPriceTable replaces the whole table, and
 * both leave it untouched on any problem. WriteCsvPriceList writes all 70 rows, and reading them
 * back gives the same table. PriceTest supplies the price mode that sets the allowed decimals and
 * range.
 */
#include "PriceTestSupport.h"
#include "platform/FileError.h"
#include "plu/CsvPriceList.h"

#include <QFile>

// Lets gtest print QString values as quoted text in failure messages; it is declared at global
// scope so argument-dependent lookup finds it for QString.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// All four required columns in their usual order, comma-separated, ending in LF; the bad cases
// append data rows to it.
const QByteArray Header = "plu,price,name,unit\n";

/// Rows as "PLU price name unitIndex", one text per row.
QStringList Described(const std::vector<TCsvPriceRow> &rows)
{
    // Prices are printed with 'g' and 10 digits, so trailing zeros vanish: 12.50 gives "12.5" and
    // 3 gives "3". An empty name leaves two spaces, as in "70 1  0". The unit index is 0 for kg
    // and 1 for Pzs.
    QStringList out;
    for (const TCsvPriceRow &row : rows)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(row.PLU)
                   .arg(QString::number(row.Price, 'g', 10), row.Name)
                   .arg(row.UnitIndex);
    return out;
}

struct GoodCase {
    const char *what;
    QByteArray bytes;
    QStringList rows;
};

void PrintTo(const GoodCase &c, std::ostream *os)
{
    *os << c.what;
}

class CsvGoodTest : public PriceTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(CsvGoodTest, GivesTheRows)
{
    EXPECT_EQ(Described(ParseCsvPriceList(GetParam().bytes)), GetParam().rows);
}

// What the parser accepts. Comma or semicolon separators, with a decimal comma allowed after a
// semicolon ("1,5" gives 1.5). Header names and units match in any case ("pzs" is unit 1). A BOM,
// extra columns in any order, and blanks around fields are ignored. Quotes may hold separators,
// doubled quotes and line breaks. CR LF, LF and lone CR all end lines. Blank rows and rows of
// empty fields are skipped. Prices such as ".5" and "007" are read as 0.5 and 7.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvGoodTest,
    ::testing::Values(
        GoodCase{"comma, CR LF",
                 "plu,price,name,unit\r\n1,12.50,Apples,kg\r\n2,3,Tea,Pzs\r\n",
                 {"1 12.5 Apples 0", "2 3 Tea 1"}},
        GoodCase{"semicolon, decimal comma, LF, any case",
                 "PLU;Price;Name;UNIT\n3;1,5;Tea;pzs\n",
                 {"3 1.5 Tea 1"}},
        GoodCase{"BOM, any column order, extra columns, blanks around fields",
                 "\xEF\xBB\xBF"
                 "unit,Name,extra,Price,plu\n kg , Pears ,x, 2 , 7\n",
                 {"7 2 Pears 0"}},
        GoodCase{"quotes with separators and doubled quotes",
                 "plu,price,name,unit\n1,\"3,25\",\"Big, \"\"red\"\"\",kg\n2, \"4\" ,\"a;b\",\"Pzs\"\n",
                 {"1 3.25 Big, \"red\" 0", "2 4 a;b 1"}},
        GoodCase{"a quoted line break in an extra column",
                 "plu,price,name,unit,note\n1,1,A,kg,\"two\r\nlines\"\n2,2,B,kg,\n",
                 {"1 1 A 0", "2 2 B 0"}},
        GoodCase{"Chinese names of 13 characters",
                 "plu,price,name,unit\n5,8.8,苹果,kg\n6,1,一二三四五六七八九十一二三,kg\n",
                 {"5 8.8 苹果 0", "6 1 一二三四五六七八九十一二三 0"}},
        GoodCase{"blank lines, rows in any order, no final line break",
                 "plu,price,name,unit\n\n70,1,,kg\n,,,\n  \n2,0,,Pzs",
                 {"70 1  0", "2 0  1"}},
        GoodCase{"lone CR line ends", "plu,price,name,unit\r1,1,A,kg\r", {"1 1 A 0"}},
        GoodCase{"price forms",
                 Header + "1,.5,,kg\n2,5.,,kg\n3,1.500,,kg\n4,99999.99,,kg\n5,007,,kg\n",
                 {"1 0.5  0", "2 5  0", "3 1.5  0", "4 99999.99  0", "5 7  0"}},
        GoodCase{"a header alone", "plu,price,name,unit\r\n", {}}));

// Holds the expected problem texts, in order, for one rejected input.
struct BadCase {
    const char *what;
    QByteArray bytes;
    QStringList problems;
};

void PrintTo(const BadCase &c, std::ostream *os)
{
    *os << c.what;
}

class CsvBadTest : public PriceTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CsvBadTest, NamesEveryProblemWithItsLine)
{
    try {
        ParseCsvPriceList(GetParam().bytes);
        // Reached only if nothing was thrown.
        ADD_FAILURE() << "accepted";
    } catch (const ECsvPriceListError &e) {
        EXPECT_EQ(e.Problems(), GetParam().problems);
        // Text() is the same problems joined by newlines, one per line.
        EXPECT_EQ(e.Text(), GetParam().problems.join(u'\n'));
    }
}

// The range text shown for the default two-decimal mode.
const QString Fit = QStringLiteral(" does not fit (Ranging between 0 and 99999.99)");

INSTANTIATE_TEST_SUITE_P(
    Files, CsvBadTest,
    ::testing::Values(
        BadCase{"empty file",
                "",
                {"line 1: the header row must name the columns plu, price, name and unit, separated by "
                 "commas or by semicolons"}},
        BadCase{"a column missing",
                "plu;price;name\n1;1;A\n",
                {"line 1: the header row must name the columns plu, price, name and unit, separated by "
                 "commas or by semicolons"}},
        BadCase{"a column named twice",
                "plu,price,name,unit,Price\n",
                {"line 1: column \"price\" is named twice"}},
        BadCase{"PLU numbers",
                Header + "0,1,,kg\n71,1,,kg\nx,1,,kg\n,1,,kg\n1.0,1,,kg\n",
                {"line 2: PLU \"0\" is not a number from 1 to 70",
                 "line 3: PLU \"71\" is not a number from 1 to 70",
                 "line 4: PLU \"x\" is not a number from 1 to 70",
                 "line 5: PLU \"\" is not a number from 1 to 70",
                 "line 6: PLU \"1.0\" is not a number from 1 to 70"}},
        BadCase{"a PLU twice",
                Header + "5,1,,kg\n6,1,,kg\n5,2,,kg\n",
                {"line 4: PLU 5 is given twice (first on line 2)"}},
        BadCase{"prices that are no number",
                Header + "1,abc,,kg\n2,1.2.3,,kg\n3,,,kg\n4,-1,,kg\n5,1 000,,kg\n6,.,,kg\n",
                {"line 2: price \"abc\" is not a number", "line 3: price \"1.2.3\" is not a number",
                 "line 4: price \"\" is not a number", "line 5: price \"-1\" is not a number",
                 "line 6: price \"1 000\" is not a number", "line 7: price \".\" is not a number"}},
        BadCase{"prices that do not fit",
                Header + "1,100000,,kg\n2,1.234,,kg\n3,99999999999999999999999,,kg\n",
                {"line 2: price 100000" + Fit, "line 3: price 1.234 has more than 2 decimals",
                 "line 4: price 99999999999999999999999" + Fit}},
        BadCase{"texts quoted in problems are cut and show control characters as ?",
                Header + "1234567890123456789012345678901234567890123,1,,kg\n\"%2\x01\",1,,kg\n",
                {"line 2: PLU \"1234567890123456789012345678901234567890...\" is not a number from 1 to 70",
                 "line 3: PLU \"%2?\" is not a number from 1 to 70"}},
        BadCase{"units",
                Header + "1,1,,box\n2,1,,\n",
                {"line 2: unit \"box\" is not one of kg, Pzs", "line 3: unit \"\" is not one of kg, Pzs"}},
        BadCase{"names",
                Header +
                    "1,1,Fourteen "
                    "chars,kg\n2,1,Caf\xC3\xA4,kg\n3,1,\"A\tB\",kg\n4,1,一二三四五六七八九十一二三四,kg\n",
                {"line 2: name \"Fourteen chars\" is longer than 13 characters",
                 "line 3: name \"Caf\xC3\xA4\" holds \"\xC3\xA4\", which GBK cannot hold",
                 "line 4: name \"A?B\" holds a control character",
                 "line 5: name \"一二三四五六七八九十一二三四\" is longer than 13 characters"}},
        BadCase{"every problem of a row, lines counted after a quoted line break",
                "plu,price,name,unit,note\n1,1,A,kg,\"two\nlines\"\n99,x,A,box,\n",
                {"line 4: PLU \"99\" is not a number from 1 to 70", "line 4: price \"x\" is not a number",
                 "line 4: unit \"box\" is not one of kg, Pzs"}},
        BadCase{"a quote never closed",
                Header + "1,1,\"Apples,kg\n2,1,B,kg\n",
                {"line 2: a quoted field is not closed",
                 "line 2: name \"Apples,kg?2,1,B,kg\" holds a control character",
                 "line 2: unit \"\" is not one of kg, Pzs"}},
        BadCase{"text after a closing quote",
                Header + "1,\"1\"x,A,kg\n",
                {"line 2: text after the closing quote of a field", "line 2: price \"1x\" is not a number"}},
        BadCase{"not UTF-8",
                Header + "1,1,A,kg\n2,1,\xFF,kg\n3,1,\xC3,kg\n",
                {"line 3: not UTF-8 text", "line 4: not UTF-8 text"}}));

// 80 rows each have one problem. Only the first 50 are listed, and a 51st line counts the rest: 80
// − 50 = 30.
TEST_F(PriceTest, ManyProblemsAreCutAfterFifty)
{
    QByteArray bytes = Header;
    for (int i = 0; i < 80; ++i)
        bytes += "0,1,,kg\n";
    try {
        ParseCsvPriceList(bytes);
        ADD_FAILURE() << "accepted";
    } catch (const ECsvPriceListError &e) {
        ASSERT_EQ(e.Problems().size(), 51);
        EXPECT_EQ(e.Problems().at(49), "line 51: PLU \"0\" is not a number from 1 to 70");
        EXPECT_EQ(e.Problems().at(50), "... and 30 more problems");
    }
}

TEST_F(PriceTest, PricesFollowThePriceMode)
{
    // With no decimals, 12.00 is accepted as 12 and the limit is 9999999, so 1.5 and 10000000 are
    // refused. Three-decimal mode accepts 1.005.
    UseMode(pmDecimal0);
    EXPECT_EQ(Described(ParseCsvPriceList(Header + "1,12.00,,kg\n2,9999999,,kg\n")),
              QStringList({"1 12  0", "2 9999999  0"}));
    EXPECT_THROW(ParseCsvPriceList(Header + "1,1.5,,kg\n"), ECsvPriceListError);
    EXPECT_THROW(ParseCsvPriceList(Header + "1,10000000,,kg\n"), ECsvPriceListError);
    UseMode(pmDecimal3Yes);
    EXPECT_EQ(Described(ParseCsvPriceList(Header + "1,1.005,,kg\n")), QStringList({"1 1.005  0"}));
}

// A table cleared before each test, plus a temporary folder for the CSV files read and written.
class CsvFileTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        table.ClearTable();
    }
    QString Path(const char *name) const { return dir.filePath(name); }
    void Write(const char *name, const QByteArray &bytes) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    /// Every StringGrid1 cell and unit index of the table, row by row.
    static QStringList Cells(const TPLUTable &t)
    {
        QStringList cells;
        // Rows 1 to 70 as price, name and unit cell text plus the unit index, so two tables
        // compare in one expectation.
        for (int n = 1; n <= TPLUTable::RowCount; ++n)
            cells << QStringLiteral("%1|%2|%3|%4")
                         .arg(t.Cell(1, n), t.Cell(2, n), t.Cell(3, n))
                         .arg(t.UnitIndex(n));
        return cells;
    }

    QTemporaryDir dir;
    TPLUTable table;
};

TEST_F(CsvFileTest, ImportKeepsOtherPLUsAndMarksTheTableModified)
{
    table.SetPrice(1, "9.99");
    table.SetCell(2, 1, "Old");
    table.SetPrice(2, "1.00");
    Write("in.csv", Header + "2,3.5,Tea,Pzs\n");

    ImportCsvPriceList(Path("in.csv"), table);

    EXPECT_EQ(table.Cell(1, 1), "9.99");
    EXPECT_EQ(table.Cell(2, 1), "Old");
    // The imported price is stored with two decimals, in the display cell and in the raw price
    // alike.
    EXPECT_EQ(table.Cell(1, 2), "3.50");
    EXPECT_EQ(table.RawPrice(2), "3.50");
    EXPECT_EQ(table.Cell(2, 2), "Tea");
    EXPECT_EQ(table.Cell(3, 2), "Pzs");
    EXPECT_EQ(table.UnitIndex(2), 1);
    EXPECT_TRUE(table.TableModified);
}

TEST_F(CsvFileTest, NothingIsImportedFromAFileWithAProblem)
{
    table.SetPrice(1, "9.99");
    const QStringList before = Cells(table);
    Write("in.csv", Header + "1,3.5,Tea,Pzs\n2,1,,box\n");

    // One bad row rejects the whole file, so the valid PLU 1 row is not applied either. A missing
    // file throws EInOutError instead.
    EXPECT_THROW(ImportCsvPriceList(Path("in.csv"), table), ECsvPriceListError);
    EXPECT_THROW(ReadCsvPriceTable(Path("in.csv"), table), ECsvPriceListError);
    EXPECT_THROW(ImportCsvPriceList(Path("missing.csv"), table), EInOutError);
    EXPECT_EQ(Cells(table), before);
    // A failed import leaves TableModified false.
    EXPECT_FALSE(table.TableModified);
}

TEST_F(CsvFileTest, ATableToDownloadClearsThePLUsTheFileDoesNotName)
{
    table.SetPrice(1, "9.99");
    table.SetUnit(3, 1);
    Write("in.csv", Header + "2,3.5,Tea,Pzs\n");

    // Unlike import, this resets every PLU the file does not name, so PLU 1's price and PLU 3's
    // unit go back to those of a fresh table.
    ReadCsvPriceTable(Path("in.csv"), table);

    TPLUTable expected;
    expected.SetPrice(2, "3.50");
    expected.SetCell(2, 2, "Tea");
    expected.SetUnit(2, 1);
    EXPECT_EQ(Cells(table), Cells(expected));
}

TEST_F(CsvFileTest, ExportWritesSeventyRowsInTheSameForm)
{
    table.SetPrice(1, "12.50");
    // The name has surrounding blanks and a CR LF. The export trims them, quotes the field because
    // of its comma, and doubles its quotes.
    table.SetCell(2, 1, "  Big, \"red\"\r\n ");
    table.SetUnit(1, 1);
    WriteCsvPriceList(Path("out.csv"), table);

    QFile f(Path("out.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Header plus 70 rows, each ending in CR LF, split on LF into 72 pieces: each piece keeps its
    // CR, and the last piece is empty.
    ASSERT_EQ(lines.size(), 72); // header, 70 rows, nothing after the last break
    EXPECT_EQ(lines[0], "plu,price,name,unit\r");
    EXPECT_EQ(lines[1], "1,12.50,\"Big, \"\"red\"\"\",Pzs\r");
    // A PLU never set is written as price 0.00, an empty name and unit kg.
    EXPECT_EQ(lines[70], "70,0.00,,kg\r");
    EXPECT_EQ(lines[71], "");
}

TEST_F(CsvFileTest, ExportThenImportGivesTheSameTable)
{
    // Runs once with a decimal point and once with a German decimal comma. Prices().Init runs
    // after the locale change, and DecimalSeparator() is read after it, so prices use the
    // separator of that pass.
    for (bool decimalComma : {false, true}) {
        SCOPED_TRACE(decimalComma ? "decimal comma" : "decimal point");
        QLocale::setDefault(decimalComma ? QLocale(QLocale::German) : QLocale::c());
        Prices().Init(configDir.path() + QStringLiteral("/"));
        const QChar sep = PriceSettings::DecimalSeparator();
        table.ClearTable();
        table.SetPrice(1, QStringLiteral("12") + sep + QStringLiteral("50"));
        table.SetCell(2, 1, "Apples");
        table.SetPrice(7, QStringLiteral("99999") + sep + QStringLiteral("99"));
        table.SetCell(2, 7, QString::fromUtf8("苹果, \"红\"; 甜"));
        table.SetUnit(7, 1);
        table.SetCell(2, 70, "a;b");
        WriteCsvPriceList(Path("out.csv"), table);

        TPLUTable back;
        // Every row of the target is filled with other values first, so a row the read skipped
        // would show up as a difference.
        for (int n = 1; n <= TPLUTable::RowCount; ++n) {
            back.SetPrice(n, "5");
            back.SetCell(2, n, "x");
        }
        ReadCsvPriceTable(Path("out.csv"), back);
        EXPECT_EQ(Cells(back), Cells(table));
    }
}

TEST(CsvFileName, ChosenByTheExtension)
{
    // The extension is matched without regard to case, and only the last extension counts, so
    // "prices.csv.SLX" is not CSV; a bare "csv" has no extension at all.
    EXPECT_TRUE(IsCsvFileName("prices.csv"));
    EXPECT_TRUE(IsCsvFileName("/a/b/PRICES.CSV"));
    EXPECT_FALSE(IsCsvFileName("prices.SLX"));
    EXPECT_FALSE(IsCsvFileName("csv"));
    EXPECT_FALSE(IsCsvFileName("prices.csv.SLX"));
}

} // namespace
