// StringGrid1 driven by real keys and clicks: the price and name rules, the range message, the
// repair on leaving the grid, the header buttons and the unit chooser.
#include "AppFixture.h"
#include "app/PLUGrid.h"
#include "app/PLUGridModel.h"
#include "plu/PLUTable.h"
#include "plu/PriceOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// Drives the grid with real key and mouse events, checking the table and the dialogs the fixture
// records.
class PLUGridTest : public TAppFixture {
protected:
    // Makes the window active and gives the grid the focus, because Key and Type send to the focus
    // widget.
    void StartGrid()
    {
        Start();
        QApplication::setActiveWindow(&Main());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Grid()->setFocus();
    }
    TPLUGrid *Grid() { return Main().StringGrid1(); }
    TPLUTable &Table() { return Main().PLUTable(); }
    QComboBox *Chooser() { return Main().findChild<QComboBox *>(QStringLiteral("UnitChooser")); }

    void Click(int col, int row)
    {
        // col and row are the table's 1-based coordinates. The row becomes 0-based, and
        // ModelColumn maps the column. scrollTo brings the cell into view, so the click lands
        // inside the viewport.
        const QModelIndex cell = Grid()->Model()->index(row - 1, TPLUGridModel::ModelColumn(col));
        Grid()->scrollTo(cell);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(cell).center());
    }
    /// Keys go to whatever has the focus, as typing does (the grid, then its editor).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void Type(const QString &text)
    {
        // toLatin1 limits this helper to Latin-1 keys. Other characters go through KeyWithText.
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    QLineEdit *Editor() { return Grid()->findChild<QLineEdit *>(QStringLiteral("InplaceEditor")); }
    /// A key with the text the window system gives it (Delete brings "\x7f").
    void KeyWithText(Qt::Key key, const QString &text)
    {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, text, Qt::NoModifier);
    }
};

TEST_F(PLUGridTest, PriceOutOfRangeShowsTheBoxAndKeepsTheSelection)
{
    StartGrid();
    // 123456 is above 99999.99. The text is kept as typed and the modified flag set before the
    // cell is left; moving down is then refused with the box, and row 1 stays current.
    Click(1, 1);
    Type(QStringLiteral("123456"));
    EXPECT_TRUE(Table().TableModified);
    Key(Qt::Key_Down);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Text, "Ranging between 0 and 99999.99");
    EXPECT_EQ(dialogs.Boxes.at(0).Type, TMsgDlgType::Error);
    EXPECT_EQ(dialogs.Boxes.at(0).Buttons, mbOK);
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Table().Cell(1, 1), "123456");
    // A click elsewhere is refused the same way.
    Click(2, 5);
    EXPECT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Grid()->Col(), 1);
}

TEST_F(PLUGridTest, EmptyPriceIsNotANumber)
{
    StartGrid();
    Click(1, 2);
    // F2 then Backspace leaves the price cell empty. An empty price is refused with the same range
    // box, and the column stays at 1.
    Key(Qt::Key_F2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Table().Cell(1, 2), "");
    Click(2, 2);
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{"Ranging between 0 and 99999.99"});
    EXPECT_EQ(Grid()->Col(), 1);
}

TEST_F(PLUGridTest, ValidPriceIsReformattedOnLeaving)
{
    StartGrid();
    Click(1, 1);
    // Leaving the cell reformats 12.5 as 12.50 under two decimals. RawPrice keeps the text as
    // typed.
    Type(QStringLiteral("12.5"));
    Key(Qt::Key_Down);
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_EQ(Grid()->Row(), 2);
    EXPECT_EQ(Table().Cell(1, 1), "12.50");
    EXPECT_EQ(Table().RawPrice(1), "12.5"); // as typed: every accepted key already copied it
}

TEST_F(PLUGridTest, SeparatorDroppedWithNoDecimals)
{
    // With price decimal 0, the separator key is dropped, so typing 1.5 gives 15.
    WriteFile(QStringLiteral("config.ini"),
              "[default]\r\nprice decimal=0\r\nPrice Max=9999999\r\nprice length=7\r\nPrice Dot=0\r\n");
    StartGrid();
    Click(1, 1);
    Type(QStringLiteral("1.5"));
    EXPECT_EQ(Table().Cell(1, 1), "15");
    Key(Qt::Key_Down);
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_EQ(Table().Cell(1, 1), "15");
}

TEST_F(PLUGridTest, EightCharacterPriceTakesAKeyOnlyOverASelection)
{
    StartGrid();
    Click(1, 3);
    // Eight characters fill the price. A ninth key is ignored unless it replaces a selection: 8 is
    // refused, while 9 over the selected 7 gives 12345.69.
    Type(QStringLiteral("12345.67"));
    Key(Qt::Key_End); // caret at the end, nothing selected
    Type(QStringLiteral("8"));
    EXPECT_EQ(Table().Cell(1, 3), "12345.67");
    Key(Qt::Key_Left, Qt::ShiftModifier); // select the last digit
    Type(QStringLiteral("9"));
    EXPECT_EQ(Table().Cell(1, 3), "12345.69");
    // Starting an edit by typing replaces the whole text.
    Key(Qt::Key_Down);
    // Down, then Up, returns to row 3. Typing there starts a fresh edit, which replaces the whole
    // text with 4.
    Key(Qt::Key_Up);
    Type(QStringLiteral("4"));
    EXPECT_EQ(Table().Cell(1, 3), "4");
}

TEST_F(PLUGridTest, NameTakesThirteenCharacters)
{
    StartGrid();
    Click(2, 4);
    // Fourteen letters are typed, and only the first thirteen are kept.
    Type(QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(Table().Cell(2, 4), "ABCDEFGHIJKLM");
}

TEST_F(PLUGridTest, BackspaceLeavesTheUnformattedPriceAsTyped)
{
    StartGrid();
    Click(1, 6);
    Type(QStringLiteral("12.34"));
    EXPECT_EQ(Table().RawPrice(6), "12.34");
    // The cell loses its last character, but RawPrice stays 12.34.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Table().Cell(1, 6), "12.3");
    EXPECT_EQ(Table().RawPrice(6), "12.34");
}

TEST_F(PLUGridTest, LeavingTheGridRepairsWithABeepAndNoBox)
{
    StartGrid();
    Click(1, 1);
    // When the focus leaves the grid, 123456 becomes 0.00, and an empty price becomes 0, not 0.00.
    // Each repair beeps once and shows no box.
    Type(QStringLiteral("123456"));
    Button("CommBtn")->setFocus();
    EXPECT_EQ(Table().Cell(1, 1), "0.00");
    EXPECT_EQ(dialogs.Beeps, 1);

    Grid()->setFocus();
    Key(Qt::Key_F2);
    Key(Qt::Key_Backspace);
    Button("CommBtn")->setFocus();
    EXPECT_EQ(Table().Cell(1, 1), "0");
    EXPECT_EQ(dialogs.Beeps, 2);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(PLUGridTest, UnitChooserOverTheCellWithTheRowsUnit)
{
    StartGrid();
    // Unit index -1 matches no unit, so the chooser opens with no item selected. It covers the
    // cell rect mapped to the window, one pixel larger in each direction.
    Table().SetUnitIndex(5, -1); // a unit read from a file that matches no unit name
    Click(3, 5);
    ASSERT_TRUE(Chooser()->isVisible());
    EXPECT_EQ(Chooser()->currentIndex(), -1);
    const QRect cell = Grid()->CellRect(3, 5);
    EXPECT_EQ(Chooser()->geometry(),
              QRect(Grid()->mapTo(&Main(), cell.topLeft()), cell.size() + QSize(1, 1)));

    QTest::keyClick(Chooser(), Qt::Key_Down); // picks the first unit
    EXPECT_EQ(Table().UnitIndex(5), 0);
    EXPECT_EQ(Table().Cell(3, 5), "kg");
    // Row 6 is set to Pzs, yet the chooser on row 7 shows index 0. The chooser follows each row's
    // own unit, and leaving the unit column hides it.
    Click(3, 6);
    Table().SetUnit(6, 1);
    Click(3, 7);
    EXPECT_EQ(Chooser()->currentIndex(), 0);
    Click(2, 7);
    EXPECT_FALSE(Chooser()->isVisible());
}

TEST_F(PLUGridTest, WheelOverTheChooserScrollsTheGridAndKeepsTheUnit)
{
    StartGrid();
    Click(3, 2);
    ASSERT_TRUE(Chooser()->isVisible());
    const QPointF at = QPointF(Chooser()->rect().center());
    // A 120-unit wheel step on the open chooser scrolls the grid and leaves the row's unit at kg.
    QWheelEvent wheel(at, Chooser()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Chooser(), &wheel);
    EXPECT_EQ(Table().UnitIndex(2), 0);
    EXPECT_EQ(Table().Cell(3, 2), "kg");
    EXPECT_GT(Grid()->verticalScrollBar()->value(), 0);
}

TEST_F(PLUGridTest, HeaderButtonsLieOverTheirTitleCells)
{
    StartGrid();
    QHeaderView *header = Grid()->horizontalHeader();
    // Columns 1 and 3 carry buttons that must cover their header sections exactly.
    const std::pair<const char *, int> buttons[] = {{"PriceHeaderBtn", 1}, {"UnitHeaderBtn", 3}};
    for (const auto &[name, col] : buttons) {
        QToolButton *button = Grid()->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        const int section = TPLUGridModel::ModelColumn(col);
        EXPECT_EQ(button->geometry(), QRect(header->sectionViewportPosition(section), 0,
                                            header->sectionSize(section), header->height()))
            << name;
    }
}

TEST_F(PLUGridTest, DeleteKeyDeletesInPriceAndFullName)
{
    StartGrid();
    Click(1, 1);
    Type(QStringLiteral("12.5"));
    Key(Qt::Key_Home);
    // Delete arrives with the text "\x7f", as the window system sends it. At Home it removes the
    // first character, both in a price and in a full 13-character name.
    KeyWithText(Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(Table().Cell(1, 1), "2.5");

    Key(Qt::Key_Down);
    Click(2, 4);
    Type(QStringLiteral("ABCDEFGHIJKLM"));
    Key(Qt::Key_Home);
    KeyWithText(Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(Table().Cell(2, 4), "BCDEFGHIJKLM");
}

TEST_F(PLUGridTest, TypingOverASelectionInAFullName)
{
    StartGrid();
    Click(2, 4);
    Type(QStringLiteral("ABCDEFGHIJKLM"));
    // Text typed over a selection replaces it even when the name is full. Typing on a fresh cell
    // also replaces a full name.
    Key(Qt::Key_Home, Qt::ShiftModifier); // select the whole name
    Type(QStringLiteral("X"));
    EXPECT_EQ(Table().Cell(2, 4), "X");
    // Starting an edit by typing also replaces the whole full name.
    Key(Qt::Key_Down);
    Table().SetCell(2, 5, QStringLiteral("ABCDEFGHIJKLM"));
    Type(QStringLiteral("Y"));
    EXPECT_EQ(Table().Cell(2, 5), "Y");
}

TEST_F(PLUGridTest, CharacterGbkCannotHoldIsRefusedWithABeep)
{
    StartGrid();
    Click(2, 1);
    // ä has no GBK form, so it is refused with a beep, both when it starts an edit and inside the
    // editor. 苹 is taken and adds no beep.
    KeyWithText(Qt::Key_Adiaeresis, QStringLiteral("ä")); // starting the edit
    EXPECT_EQ(dialogs.Beeps, 1);
    EXPECT_EQ(Table().Cell(2, 1), "");
    Type(QStringLiteral("Tea"));
    KeyWithText(Qt::Key_Adiaeresis, QStringLiteral("ä")); // inside the editor
    EXPECT_EQ(dialogs.Beeps, 2);
    KeyWithText(Qt::Key_unknown, QString::fromUtf8("苹"));
    EXPECT_EQ(Table().Cell(2, 1), QString::fromUtf8("Tea苹"));
    EXPECT_EQ(dialogs.Beeps, 2);
}

TEST_F(PLUGridTest, OpenedFileShowsNamesWithoutPaddingFromTheTop)
{
    // Names padded with spaces in the file are shown trimmed. Opening a file scrolls to the top,
    // and row 1 takes typing again.
    WriteFile(QStringLiteral("shop.SLX"), "    1.00\t             \tkg\r\n    2.00\tTea          \tkg\r\n");
    StartGrid();
    Grid()->verticalScrollBar()->setValue(Grid()->verticalScrollBar()->maximum());
    Click(2, 60);
    dialogs.FileAnswers = {Path(QStringLiteral("shop.SLX"))};
    Action("OpenItem")->trigger();
    EXPECT_EQ(Grid()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Table().Cell(2, 2), "Tea");
    Grid()->setFocus();
    Click(2, 1);
    Type(QStringLiteral("Milk"));
    EXPECT_EQ(Table().Cell(2, 1), "Milk");
}

TEST_F(PLUGridTest, UnitChangesAskToSaveOnClosing)
{
    StartGrid();
    Click(3, 5);
    ASSERT_TRUE(Chooser()->isVisible());
    EXPECT_FALSE(Table().TableModified);
    // Picking a unit in the chooser sets the modified flag, so closing asks to save.
    QTest::keyClick(Chooser(), Qt::Key_Down); // picks "Pzs"
    EXPECT_EQ(Table().Cell(3, 5), "Pzs");
    EXPECT_TRUE(Table().TableModified);
    dialogs.BoxAnswers = {TModalResult::Cancel};
    EXPECT_FALSE(Main().close());
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes.at(0).Text, "File has not been saved, save it now?");

    Table().TableModified = false;
    QMenu *unitMenu = Main().findChild<QMenu *>(QStringLiteral("UnitMenu"));
    ASSERT_EQ(unitMenu->actions().size(), 2);
    // The first unit menu entry sets kg on every row. Row 5 changes back and sets the flag again.
    unitMenu->actions().at(0)->trigger(); // every row "kg": row 5 changes back
    EXPECT_EQ(Table().Cell(3, 5), "kg");
    EXPECT_TRUE(Table().TableModified);
}

} // namespace
