/*
 * Tests the writing and reading of the tab-separated PLU file and of the record file, each test in
 * its own temporary folder and starting from a table cleared under the price mode PriceTest sets.
 * Write tests compare exact bytes: an 8-wide price, a 13-character name, the unit, CRLF and GBK
 * for names. Read tests check how a line splits into price, name and unit, how odd lines map, and
 * that a failed open or save leaves the table, its file name and any old file as they were.
 * ParseFilePrice and the strict reader are checked case by case.
 */
#include "PriceTestSupport.h"
#include "platform/FileError.h"
#include "plu/PLUFile.h"
#include "plu/RecordFile.h"

#include <QDir>
#include <QFile>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only leaves this helper; the calling test goes on with the failure
// recorded.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// With times zero or less the result is empty.
QByteArray Repeat(const QByteArray &line, int times)
{
    QByteArray all;
    for (int i = 0; i < times; ++i)
        all += line;
    return all;
}

class PLUFileTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        table.ClearTable(); // in the settings of this test, not those of the one before
    }

    QString Path(const char *name) const { return dir.filePath(name); }

    // Removed with the fixture, so every test can reuse the same file names without seeing another
    // test's files.
    QTemporaryDir dir;
    TPLUTable table;
};

TEST_F(PLUFileTest, FreshTableBytesAndRoundTrip)
{
    // A cleared row is price 0 right-justified to 8 characters, a name of 13 blanks and the unit
    // "kg"; all 70 rows look alike.
    const QByteArray fresh = Repeat("    0.00\t             \tkg\r\n", 70);
    table.TableModified = true;
    WritePLUFile(Path("a.SLX"), table);
    EXPECT_EQ(ReadAll(Path("a.SLX")), fresh);
    // A successful save clears TableModified.
    EXPECT_FALSE(table.TableModified);

    TPLUTable other;
    ReadPLUFile(Path("a.SLX"), other);
    // The loaded table keeps the absolute path, not the relative one it was given.
    EXPECT_EQ(other.CurrentFileName, QDir(dir.path()).absoluteFilePath("a.SLX"));
    // The padding is no part of a name: a loaded empty name is empty and takes typed keys.
    EXPECT_EQ(other.Cell(2, 1), QString());
    // Saving what was read gives the same bytes, so read and write undo each other for a fresh
    // table.
    WritePLUFile(Path("b.SLX"), other);
    EXPECT_EQ(ReadAll(Path("b.SLX")), fresh);
}

TEST_F(PLUFileTest, WrittenLineLayout)
{
    // Columns are 1 price, 2 name and 3 unit.
    table.SetCell(1, 1, "12.50");
    table.SetCell(2, 1, " \tApples\x01 ");
    table.SetCell(1, 2, "123456789");
    table.SetCell(2, 2, "Fourteen chars");
    table.SetCell(3, 2, "Pzs");
    table.SetCell(2, 3, "two\r\nlines");
    WritePLUFile(Path("a.SLX"), table);
    QList<QByteArray> lines = ReadAll(Path("a.SLX")).split('\n');
    // The leading blank and TAB, the control byte and the trailing blank are gone, and "Apples" is
    // padded to 13 characters; the 9-character price and 14-character name on the next line are
    // written whole, without padding or cutting.
    EXPECT_EQ(lines.value(0), "   12.50\tApples       \tkg\r");
    EXPECT_EQ(lines.value(1), "123456789\tFourteen chars\tPzs\r");
    // CR and LF each become one blank, so "two  lines" is 10 characters padded to 13.
    EXPECT_EQ(lines.value(2), "    0.00\ttwo  lines   \tkg\r"); // still one line
    // Seventy lines and the empty piece after the last LF give 71 pieces.
    EXPECT_EQ(lines.size(), 71);
}

TEST_F(PLUFileTest, ChineseNamesAreGbk)
{
    table.SetCell(2, 1, QString::fromUtf8("苹果"));
    WritePLUFile(Path("a.SLX"), table);
    // The padding counts characters, not bytes: two Chinese characters take four GBK bytes and
    // leave 11 blanks.
    EXPECT_TRUE(ReadAll(Path("a.SLX")).startsWith("    0.00\t\xC6\xBB\xB9\xFB           \tkg\r\n"));
    TPLUTable other;
    ReadPLUFile(Path("a.SLX"), other);
    EXPECT_EQ(other.Cell(2, 1), QString::fromUtf8("苹果"));
}

TEST_F(PLUFileTest, ByteOrderMarkMeansUtf8)
{
    // As another Linux program writes it: UTF-8 with a byte-order mark, names padded or not.
    WriteAll(Path("u.SLX"), "\xEF\xBB\xBF    1.50\t\xE8\x8B\xB9\xE6\x9E\x9C Tea    \tkg\r\n"
                            "2\t\xC3\x84pfel\tPzs\r\n");
    // The mark switches decoding to UTF-8; trailing blanks of a name are trimmed, so padded and
    // unpadded lines read the same.
    ReadPLUFile(Path("u.SLX"), table);
    EXPECT_EQ(table.Cell(1, 1), "1.50");
    EXPECT_EQ(table.Cell(2, 1), QString::fromUtf8("苹果 Tea"));
    EXPECT_EQ(table.Cell(2, 2), QString::fromUtf8("Äpfel"));
    EXPECT_EQ(table.Cell(3, 2), "Pzs");
}

TEST_F(PLUFileTest, ACharacterBeyondTheBmpPadsAsOneCharacter)
{
    // U+1F600 is two UTF-16 units but one character, written as one "?" (GBK lacks it): a save
    // of what was read is the same file the next time round.
    WriteAll(Path("u.SLX"), "\xEF\xBB\xBF"
                            "1\ta\xF0\x9F\x98\x80"
                            "b\tkg\r\n");
    ReadPLUFile(Path("u.SLX"), table);
    WritePLUFile(Path("first.SLX"), table);
    // The character counts once toward the 13, so "a?b" is followed by 10 blanks.
    EXPECT_TRUE(ReadAll(Path("first.SLX")).startsWith("    1.00\ta?b          \tkg\r\n"));
    TPLUTable again;
    ReadPLUFile(Path("first.SLX"), again);
    WritePLUFile(Path("second.SLX"), again);
    // Reading the "?" back and saving again changes nothing, so the file is stable after one
    // round.
    EXPECT_EQ(ReadAll(Path("second.SLX")), ReadAll(Path("first.SLX")));
}

TEST_F(PLUFileTest, ReadingRules)
{
    QByteArray file = "5\r\n"              // no TAB: price 0, all name
                      "1.5\tTea\r\n"       // no unit: ClearTable's
                      "2\tA\tKG\r\n"       // units compare without case
                      "3\tB\tbox\r\n"      // no such unit
                      "abc\tC\tPzs\r\n"    // not a number
                      " 4.25 \tD\t   \r\n" // blank unit
                      "-1\tE\tPzs\tx\n"    // the unit is the rest; LF alone ends a line too
                      "100000\tF\tkg\r\n"
                      "nan\tG\tkg\r\n"; // no finite number: 0
    WriteAll(Path("a.SLX"), file);
    // Row 2 holds unit 1 before the load; its expected index 0 shows a missing unit is reset, not
    // kept.
    table.SetUnit(2, 1);
    ReadPLUFile(Path("a.SLX"), table);
    const struct {
        double price;
        const char *name;
        int unitIndex;
        const char *unitText;
        const char *shown;
    } rows[] = {
        {0, "5", 0, "", "0.00"},          {1.5, "Tea", 0, "", "1.50"},    {2, "A", 0, "KG", "2.00"},
        {3, "B", -1, "box", "3.00"},      {0, "C", 1, "Pzs", "0.00"},     {4.25, "D", 0, "", "4.25"},
        {-1, "E", -1, "Pzs\tx", "-1.00"}, {100000, "F", 0, "kg", "0.00"}, {0, "G", 0, "kg", "0.00"},
    };
    // Index -1 marks a unit that matched no unit name; row 8 keeps Price 100000 yet shows "0.00".
    for (int n = 1; n <= 9; ++n) {
        const auto &r = rows[n - 1];
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(table.PLUTable(n).Price, r.price);
        EXPECT_EQ(table.PLUTable(n).PLUName, r.name);
        EXPECT_EQ(table.UnitIndex(n), r.unitIndex);
        EXPECT_EQ(table.PLUTable(n).UnitText, r.unitText);
        EXPECT_EQ(table.Cell(1, n), r.shown);
        EXPECT_EQ(table.RawPrice(n), r.shown);
        EXPECT_EQ(table.Cell(2, n), r.name);
        EXPECT_EQ(table.Cell(3, n), r.unitText);
    }
    // Rows the file does not reach show ClearTable's price, but ShowLoadedTable empties units.
    EXPECT_EQ(table.Cell(1, 10), "0.00");
    EXPECT_EQ(table.UnitIndex(10), 0);
    // A load leaves the table unmodified.
    EXPECT_FALSE(table.TableModified);
}

TEST_F(PLUFileTest, LoadedPricesFollowTheMode)
{
    WriteAll(Path("a.SLX"), "12345678\tA\r\n9999999\tB\r\n12.5\tC\r\n13.5\tD\r\n100000\tE\r\n");
    UseMode(pmDecimal0);
    ReadPLUFile(Path("a.SLX"), table);
    // With no decimals, 12345678 has too many digits and shows "0", while 9999999 is kept; 12.5
    // gives 12 and 13.5 gives 14, halves to even.
    EXPECT_EQ(table.Cell(1, 1), "0");
    EXPECT_EQ(table.Cell(1, 2), "9999999");
    EXPECT_EQ(table.Cell(1, 3), "12");
    EXPECT_EQ(table.Cell(1, 4), "14");
    UseMode(pmDecimal2Yes);
    ReadPLUFile(Path("a.SLX"), table);
    // 100000 is above 99999.99 in the two-decimal mode and shows "0.00".
    EXPECT_EQ(table.Cell(1, 5), "0.00");
    EXPECT_EQ(table.Cell(1, 3), "12.50");

    // A huge negative price passes the range checks; it must show whole, not as other digits.
    WriteAll(Path("a.SLX"), "-1e70\tA\r\n");
    for (TPriceModeIndex mode : {pmDecimal0, pmDecimal2Yes}) {
        UseMode(mode);
        ReadPLUFile(Path("a.SLX"), table);
        double shown = 0;
        // The shown text must parse back to exactly -1e70, so no digit of it may be cut off or
        // changed.
        ASSERT_TRUE(PriceSettings::ParsePrice(table.Cell(1, 1), shown)) << mode;
        EXPECT_DOUBLE_EQ(shown, -1e70) << mode;
    }
}

TEST_F(PLUFileTest, OnlySeventyLinesAreRead)
{
    QByteArray file;
    for (int i = 1; i <= 80; ++i)
        file += QByteArray::number(i) + "\tN" + QByteArray::number(i) + "\tkg\r\n";
    WriteAll(Path("a.SLX"), file);
    ReadPLUFile(Path("a.SLX"), table);
    EXPECT_EQ(table.Cell(2, 70), "N70");
    EXPECT_EQ(table.Cell(1, 70), "70.00");

    // A device is no PLU file: refused at once rather than read without end.
    EXPECT_THROW(ReadPLUFile("/dev/zero", table), EInOutError);
    // The refused device leaves the table as it was.
    EXPECT_EQ(table.Cell(2, 70), "N70");
}

TEST_F(PLUFileTest, FailedOpenLeavesTableAndFileName)
{
    table.SetCell(2, 1, "Apples");
    table.CurrentFileName = "/old/a.SLX";
    table.TableModified = true;
    try {
        ReadPLUFile(Path("missing.SLX"), table);
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Text(), "File not found");
    }
    ASSERT_TRUE(QDir().mkdir(Path("folder.SLX")));
    // A folder with the file's name is refused too.
    EXPECT_THROW(ReadPLUFile(Path("folder.SLX"), table), EInOutError);
    // Neither failure touches the cell, the file name or the modified flag.
    EXPECT_EQ(table.Cell(2, 1), "Apples");
    EXPECT_EQ(table.CurrentFileName, "/old/a.SLX");
    EXPECT_TRUE(table.TableModified);
}

TEST_F(PLUFileTest, FailedSaveKeepsTheOldFile)
{
    WriteAll(Path("a.SLX"), "old contents\r\n");
    // The target cannot be replaced: a folder that holds a file stands in its place.
    ASSERT_TRUE(QDir().mkpath(Path("b.SLX/inside")));
    table.TableModified = true;
    EXPECT_THROW(WritePLUFile(Path("b.SLX"), table), EInOutError);
    // The failed save leaves the table marked modified, so its changes still count as unsaved.
    EXPECT_TRUE(table.TableModified);
    EXPECT_TRUE(QDir(Path("b.SLX/inside")).exists());
    EXPECT_THROW(WritePLUFile(Path("no/such/folder/a.SLX"), table), EInOutError);
    // A save into a missing folder throws and leaves the file beside it as it was.
    EXPECT_EQ(ReadAll(Path("a.SLX")), "old contents\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.SLX"}); // no temporary left
}

TEST_F(PLUFileTest, ReadOnlyFileIsNotReplacedAndAFifoIsRefusedAtOnce)
{
    WriteAll(Path("a.SLX"), "old contents\r\n");
    ASSERT_TRUE(QFile::setPermissions(Path("a.SLX"), QFileDevice::ReadOwner));
    table.TableModified = true;
    try {
        WritePLUFile(Path("a.SLX"), table);
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        // Though the folder is writable, the read-only file is neither overwritten nor replaced.
        EXPECT_EQ(e.Text(), "File access denied");
    }
    EXPECT_EQ(ReadAll(Path("a.SLX")), "old contents\r\n");
    EXPECT_TRUE(table.TableModified);

    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.SLX")).constData(), 0600), 0);
    EXPECT_THROW(ReadPLUFile(Path("fifo.SLX"), table), EInOutError); // no writer: would block
}

TEST_F(PLUFileTest, PricesTakeAPointOrACommaWhateverTheLocale)
{
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {{" 12.50 ", true, 12.5}, {"12,50", true, 12.5}, {"-1", true, -1},  {"1.234,5", false, 0},
                 {"1,234.5", false, 0},   {"", false, 0},        {"nan", false, 0}, {"12 50", false, 0}};
    for (const auto &c : cases) {
        double value = 0;
        EXPECT_EQ(ParseFilePrice(QString::fromLatin1(c.text), value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

struct StrictCase {
    const char *file;
    const char *refusal; // empty: read, with lines PLU lines
    int lines;
};

TEST_F(PLUFileTest, StrictReadingRefusesWhatTheWindowWouldShowAsZero)
{
    const StrictCase cases[] = {
        {"", "no PLU lines", 0},
        {"1.00\tTea\tkg\r\n", "", 1},
        {"1.00\tTea\tkg\r\n2\tCake\r\n0,4\t\r\n", "", 3},
        {"1.00\tTea\tkg\r\nTea\r\n", "line 2: no TAB after the price", 0},
        {"x\tTea\tkg\r\n", "line 1: price \"x\" is not a number", 0},
        {"99999.991\tTea\tkg\r\n", "line 1: price 99999.991 is above \"Price Max\" 99999.99", 0},
    };
    for (const StrictCase &c : cases) {
        SCOPED_TRACE(c.file);
        WriteAll(Path("s.SLX"), c.file);
        try {
            // Gives the count of PLU lines read; a refusal throws EPLUFileContent naming the line
            // and the reason, and an empty file is refused as having no PLU lines.
            EXPECT_EQ(ReadPLUFileStrict(Path("s.SLX"), table), c.lines);
            EXPECT_STREQ(c.refusal, "");
        } catch (const EPLUFileContent &e) {
            EXPECT_EQ(e.Text(), QString::fromLatin1(c.refusal));
        }
    }
    // The third case's comma price was the last one loaded; the refused files after it did not
    // change row 3.
    EXPECT_EQ(table.Cell(1, 3), "0.40"); // the last good file was loaded
}

TEST_F(PLUFileTest, RecordFile)
{
    const QByteArray header = "\xD6\xD8\xC1\xBF\t\xB5\xA5\xD6\xD8\t\xCA\xFD\xC1\xBF\r\n"; // 重量 单重 数量
    CreateRecordFile(dir.path());
    EXPECT_EQ(ReadAll(RecordFilePath(dir.path())), header);
    // Each field is trimmed, so blank and TAB fields give an empty row "\t\t", and " 1.5 " is
    // written as "1.5".
    AppendRecordLine(dir.path(), "", " ", "\t");
    AppendRecordLine(dir.path(), " 1.5 ", "2", QString::fromUtf8("三"));
    CreateRecordFile(dir.path()); // present: untouched
    EXPECT_EQ(ReadAll(RecordFilePath(dir.path())), header + "\t\t\r\n1.5\t2\t\xC8\xFD\r\n");

    QTemporaryDir other;
    AppendRecordLine(other.path(), "1", "2", "3"); // missing file gets its header first
    EXPECT_EQ(ReadAll(RecordFilePath(other.path())), header + "1\t2\t3\r\n");

    // A folder that does not exist throws rather than failing quietly.
    EXPECT_THROW(CreateRecordFile(dir.filePath("no/such/folder")), EInOutError);
}

} // namespace
