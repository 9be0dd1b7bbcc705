/*
 * Tests TPLUGridRules, the editing rules of the PLU grid, against a real TPLUTable: which keys
 * each column accepts, when a price cell may be left and how it is reformatted, how the unit
 * chooser and unit menu change rows, and what leaving a cell repairs. Type and Backspace replay
 * the grid's order of calls, the key filter first and the editor's text change after it, so the
 * table's raw price copy follows typing as it would in the window. Column 1 is the price, 2 the
 * name and 3 the unit.
 */
#include "PriceTestSupport.h"
#include "plu/PLUGridRules.h"

namespace {

class PLUGridRulesTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        table.ClearTable(); // in the settings of this test, not those of the one before
    }

    // Types text into the price cell of row as the grid would: key by key through the key filter,
    // each accepted key followed by the editor's text change.
    void Type(int col, int row, const QString &text)
    {
        // Each key is judged against the cell as it stands after the keys before it, so a full
        // cell drops later keys; only a Typed verdict reaches SetEditText.
        for (QChar key : text) {
            QString cell = table.Cell(col, row);
            if (rules.StringGrid1KeyPress(col, key, cell, 0) == TKeyVerdict::Typed)
                rules.StringGrid1SetEditText(col, row, cell + key);
        }
    }
    void Backspace(int col, int row)
    {
        QString cell = table.Cell(col, row);
        // The filter must pass backspace, code 8, before the cell loses its last character.
        ASSERT_EQ(rules.StringGrid1KeyPress(col, QChar(8), cell, 0), TKeyVerdict::Typed);
        rules.StringGrid1SetEditText(col, row, cell.left(cell.size() - 1));
    }

    TPLUTable table;
    // Declared after table, so table is built before rules takes it; swapping the two would hand
    // rules an unbuilt table.
    TPLUGridRules rules{table};
};

TEST_F(PLUGridRulesTest, PriceKeyFilter)
{
    const struct {
        TPriceModeIndex mode;
        char key;
        const char *cell;
        bool selection;
        bool allowed;
    } cases[] = {
        {pmDecimal2Yes, '5', "", false, true},          {pmDecimal2Yes, '.', "12", false, true},
        {pmDecimal2Yes, '.', "12.", false, true}, // a second separator is not prevented
        {pmDecimal2Yes, 'a', "", false, false},         {pmDecimal2Yes, '-', "", false, false},
        {pmDecimal0, '.', "12", false, false},          {pmDecimal0, '7', "12", false, true},
        {pmDecimal2Yes, '1', "12345.67", false, false}, // 8 characters: full
        {pmDecimal2Yes, '1', "12345.67", true, true},   // ... unless the key replaces a selection
        {pmDecimal2Yes, 'x', "12345.67", true, false},  {pmDecimal2Yes, '1', "1234567", false, true},
        {pmDecimal0, '1', "1234567", false, false}, // 7 characters with 0 decimals
        {pmDecimal1, '1', "123456.7", false, false},
    };
    // The length limit follows the mode: 8 characters with two decimals, 7 with none, and
    // "123456.7" already fills the one-decimal mode.
    for (const auto &c : cases) {
        UseMode(c.mode);
        EXPECT_EQ(TPLUGridRules::PriceKeyAllowed(QChar(c.key), c.cell, c.selection), c.allowed)
            << c.mode << " '" << c.key << "' " << c.cell << " " << c.selection;
    }
    Prices().Options.PriceDecimal = 5; // unknown count: every key
    Prices().UpdatePriceFormat();
    EXPECT_TRUE(TPLUGridRules::PriceKeyAllowed(QChar('x'), "", false));
}

TEST_F(PLUGridRulesTest, PriceKeyFilterUsesLocaleSeparator)
{
    // Under a German locale the comma is the separator and the point is refused; leaving the cell
    // formats "12,5" as "12,50".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(TPLUGridRules::PriceKeyAllowed(QChar(','), "12", false));
    EXPECT_FALSE(TPLUGridRules::PriceKeyAllowed(QChar('.'), "12", false));
    rules.StringGrid1SetEditText(1, 1, "");
    Type(1, 1, "12,5");
    EXPECT_TRUE(rules.StringGrid1SelectCell(1, 1, 1, 2).Allowed);
    EXPECT_EQ(table.Cell(1, 1), "12,50");
}

TEST_F(PLUGridRulesTest, KeyPressByColumn)
{
    // Thirteen characters fill a name.
    const QString full(13, u'a');
    const QString del(QChar(0x7f)); // the text Qt gives the Delete key
    const struct {
        int col;
        QString key;
        QString cell;
        int selected;
        TKeyVerdict verdict;
    } cases[] = {
        {2, "x", QString(12, u'a'), 0, TKeyVerdict::Typed}, // 13th character
        {2, "x", full, 0, TKeyVerdict::Dropped},            // 14th
        {2, "x", full, 1, TKeyVerdict::Typed},              // replaces one selected character
        {2, "x", full, 13, TKeyVerdict::Typed},             // typing over the whole name
        {2, "xy", QString(12, u'a'), 0, TKeyVerdict::Dropped},
        {2, QString(QChar(8)), full, 0, TKeyVerdict::Typed}, // backspace
        {2, del, full, 0, TKeyVerdict::Typed},
        {1, del, "12345.67", 0, TKeyVerdict::Typed},
        {1, del, "", 0, TKeyVerdict::Typed},
        {3, "x", QString(40, u'a'), 0, TKeyVerdict::Typed},
        {2, QStringLiteral("苹"), "", 0, TKeyVerdict::Typed}, // GBK holds Chinese
        {2, QStringLiteral("ä"), "", 0, TKeyVerdict::Refused},
        {2, QStringLiteral("ä"), full, 0, TKeyVerdict::Refused},
        {3, QStringLiteral("ő"), "", 0, TKeyVerdict::Refused},
        {2, QString::fromUtf8("\xF0\x9F\x8D\x8E"), "", 0, TKeyVerdict::Refused}, // beyond 16 bits
        {1, QStringLiteral("ä"), "", 0, TKeyVerdict::Dropped}, // not a price key: no sound
    };
    // A name key is Refused when GBK cannot hold it, while a non-price key in column 1 is only
    // Dropped; the unit column takes ASCII text of any length.
    for (const auto &c : cases)
        EXPECT_EQ(rules.StringGrid1KeyPress(c.col, c.key, c.cell, c.selected), c.verdict)
            << c.col << " '" << c.key.toStdString() << "' " << c.cell.toStdString() << " " << c.selected;

    EXPECT_EQ(rules.StringGrid1KeyPress(1, "x", "", 0), TKeyVerdict::Dropped);
    // Only a key the filter types sets PriceEdited.
    EXPECT_FALSE(table.PriceEdited); // a refused key is no edit
    EXPECT_EQ(rules.StringGrid1KeyPress(1, "1", "", 0), TKeyVerdict::Typed);
    EXPECT_TRUE(table.PriceEdited);
}

TEST_F(PLUGridRulesTest, UnitChangesMarkTheTableModified)
{
    // Row 4 starts with unit index 0, "kg", after ClearTable.
    rules.UnitChooserChange(4, 0); // already "kg": nothing changed
    EXPECT_FALSE(table.TableModified);
    rules.UnitChooserChange(4, 1);
    EXPECT_TRUE(table.TableModified);
    EXPECT_EQ(table.Cell(3, 4), "Pzs");

    table.TableModified = false;
    rules.UnitMenuClick(0);
    // UnitMenuClick sets every row; it marks the table modified only when some row actually
    // changes.
    EXPECT_TRUE(table.TableModified); // row 4 went back to "kg"
    table.TableModified = false;
    rules.UnitMenuClick(0);
    EXPECT_FALSE(table.TableModified);
}

TEST_F(PLUGridRulesTest, EditBeginMarksTableModified)
{
    EXPECT_FALSE(table.TableModified);
    // Starting an edit marks the table modified even before any text changes.
    rules.StringGrid1GetEditText();
    EXPECT_TRUE(table.TableModified);
}

TEST_F(PLUGridRulesTest, TooLargePriceIsRefusedWithRangeMessage)
{
    rules.StringGrid1SetEditText(1, 1, ""); // the operator cleared the cell first
    Type(1, 1, "123456");
    TSelectCellResult r = rules.StringGrid1SelectCell(1, 1, 1, 2);
    // Six integer digits exceed 99999.99: the move is refused and the cell keeps the typed text
    // for correction, with the chooser left alone.
    EXPECT_FALSE(r.Allowed);
    EXPECT_EQ(r.Message, "Ranging between 0 and 99999.99");
    EXPECT_FALSE(r.HideUnitChooser);
    EXPECT_EQ(table.Cell(1, 1), "123456");

    UseMode(pmDecimal0);
    EXPECT_EQ(TPLUGridRules::RangeMessage(), "Ranging between 0 and 9999999");
    MessageTable::Instance().SetText(Msg::Range, "Rango 0 - ");
    // The message is the table's text followed by the mode's maximum.
    EXPECT_EQ(TPLUGridRules::RangeMessage(), "Rango 0 - 9999999");
}

TEST_F(PLUGridRulesTest, ValidPriceIsReformattedOnLeaving)
{
    rules.StringGrid1SetEditText(1, 1, "");
    Type(1, 1, "12.5");
    EXPECT_EQ(table.RawPrice(1), "12.5");
    TSelectCellResult r = rules.StringGrid1SelectCell(1, 1, 1, 2);
    EXPECT_TRUE(r.Allowed);
    EXPECT_TRUE(r.Message.isEmpty());
    EXPECT_EQ(table.Cell(1, 1), "12.50");
    // The raw copy is taken while typing; the formatted "12.50" written on leaving is not copied.
    EXPECT_EQ(table.RawPrice(1), "12.5"); // copied while typing; the formatted text is not

    // A price edited without a later text change is copied in its formatted form.
    table.SetCell(1, 2, "7");
    table.PriceEdited = true;
    EXPECT_TRUE(rules.StringGrid1SelectCell(1, 2, 2, 2).Allowed);
    EXPECT_EQ(table.RawPrice(2), "7.00");
    // With PriceEdited set and no text change, leaving copies the formatted "7.00" and clears the
    // flag.
    EXPECT_FALSE(table.PriceEdited);

    UseMode(pmDecimal0);
    table.SetCell(1, 3, "12.5");
    EXPECT_TRUE(rules.StringGrid1SelectCell(1, 3, 1, 4).Allowed);
    EXPECT_EQ(table.Cell(1, 3), "12"); // halves to even
}

TEST_F(PLUGridRulesTest, EmptyPriceIsRefusedAndChooserStaysHidden)
{
    // Typing appends to the cleared cell "0.00", giving "0.003"; five backspaces empty it.
    Type(1, 5, "3");
    for (int i = 0; i < 5; ++i) // "0.003" all deleted
        Backspace(1, 5);
    EXPECT_EQ(table.Cell(1, 5), "");
    TSelectCellResult r = rules.StringGrid1SelectCell(1, 5, 3, 6);
    EXPECT_FALSE(r.Allowed);
    EXPECT_EQ(r.Message, "Ranging between 0 and 99999.99");
    EXPECT_TRUE(r.HideUnitChooser);
    // Moving from row 5 to row 6 is refused, so the chooser is hidden rather than shown over row
    // 6.
    EXPECT_FALSE(r.ShowUnitChooser); // it would lie over row 6 while row 5 stays current
}

TEST_F(PLUGridRulesTest, BackspaceLeavesStringGrid3WithTheLongerText)
{
    rules.StringGrid1SetEditText(1, 1, "");
    Type(1, 1, "12.5");
    Backspace(1, 1);
    // The shown cell shortens to "12." while the raw copy keeps the longer "12.5"; the next typed
    // key makes both "12.7".
    EXPECT_EQ(table.Cell(1, 1), "12.");
    EXPECT_EQ(table.RawPrice(1), "12.5");
    Type(1, 1, "7");
    EXPECT_EQ(table.RawPrice(1), "12.7");
}

TEST_F(PLUGridRulesTest, UnitChooserFollowsTheNewCell)
{
    table.SetUnitIndex(4, -1); // a file unit that matched no unit name
    TSelectCellResult r = rules.StringGrid1SelectCell(2, 3, 3, 4);
    EXPECT_TRUE(r.Allowed);
    EXPECT_TRUE(r.ShowUnitChooser);
    // A row whose unit matched nothing passes -1, so the chooser shows no entry.
    EXPECT_EQ(r.UnitChooserIndex, -1);

    rules.UnitChooserChange(4, 1);
    EXPECT_EQ(table.UnitIndex(4), 1);
    EXPECT_EQ(table.Cell(3, 4), "Pzs");
    r = rules.StringGrid1SelectCell(2, 3, 3, 4);
    EXPECT_EQ(r.UnitChooserIndex, 1);

    // Moving to the name column does not show the chooser.
    EXPECT_FALSE(rules.StringGrid1SelectCell(3, 4, 2, 4).ShowUnitChooser);
}

TEST_F(PLUGridRulesTest, UnitMenuSetsEveryRow)
{
    int resets = 0;
    // TableReset is counted to show one signal for the whole menu change, not one per row.
    QObject::connect(&table, &TPLUTable::TableReset, [&] { ++resets; });
    rules.UnitMenuClick(1);
    for (int n = 1; n <= TPLUTable::RowCount; ++n) {
        EXPECT_EQ(table.UnitIndex(n), 1);
        EXPECT_EQ(table.Cell(3, n), "Pzs");
    }
    EXPECT_EQ(resets, 1);
}

TEST_F(PLUGridRulesTest, ExitRepairsThePriceCellWithABeepOnly)
{
    const struct {
        const char *cell;
        const char *repaired;
        bool beep;
    } cases[] = {
        {"", "0", true},
        {"1.2.3", "0", true},
        {"123456", "0.00", true},
        {"12.5", "12.50", false},
    };
    // Leaving the price cell gives "0" with a beep for empty or unparseable text, "0.00" with a
    // beep for an out-of-range price, and a silent reformat otherwise; the raw copy stays "raw" in
    // every case.
    for (const auto &c : cases) {
        table.SetPrice(1, "raw");
        table.SetCell(1, 1, c.cell);
        EXPECT_EQ(rules.StringGrid1Exit(1, 1), c.beep) << c.cell;
        EXPECT_EQ(table.Cell(1, 1), c.repaired) << c.cell;
        EXPECT_EQ(table.RawPrice(1), "raw");
    }
    table.SetCell(1, 1, "bad");
    EXPECT_FALSE(rules.StringGrid1Exit(2, 1)); // another column: nothing to repair
    EXPECT_EQ(table.Cell(1, 1), "bad");
}

} // namespace
