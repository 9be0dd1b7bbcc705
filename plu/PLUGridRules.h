#pragma once
// The editing rules of the PLU grid StringGrid1, as logic the grid widget calls from its event
// handlers. The widget does only widget work: it passes the cell being edited, the typed key and
// the editor's selection state, and carries out what the result asks (drop the key, keep the
// selection, show the range message box, beep, place the unit chooser).

#include "plu/PLUTable.h"

#include <QChar>
#include <QString>
#include <cstdint>

/// What StringGrid1SelectCell decided.
struct TSelectCellResult {
    /// false: the selection must not move.
    bool Allowed = true;
    /// Non-empty: show it in an error message box with an OK button.
    QString Message;
    /// Hide the unit chooser (false only when a too-large price stopped the handler early).
    bool HideUnitChooser = true;
    /// Show the unit chooser over the new cell (the move is allowed and the new column is 3) ...
    bool ShowUnitChooser = false;
    /// ... with this item selected; -1 means no selection.
    int UnitChooserIndex = -1;
};

/// What becomes of a typed key.
enum class TKeyVerdict : std::uint8_t {
    Typed,   ///< the key goes into the cell
    Dropped, ///< dropped without a sound
    Refused, ///< dropped with a beep: the files could not hold the character
};

class TPLUGridRules {
public:
    explicit TPLUGridRules(TPLUTable &table) : table(table) {}

    /// The range message: the "Range" text of the message table followed by the largest price in
    /// the current format (9999999 with 0 decimals, else PriceMax), e.g. "Ranging between 0 and
    /// 99999.99".
    static QString RangeMessage();

    /// Price key filter. Digits always; the locale's decimal separator with 1 to 3 decimals;
    /// every key for an unknown decimal count. When cellText already has PriceLength characters
    /// or more, the key is allowed only if it passes that filter and the editor has a non-empty
    /// selection (which the key then replaces).
    static bool PriceKeyAllowed(QChar key, const QString &cellText, bool hasSelection);
    /// Name key filter: keyText may replace selectedLength characters of cellText only when the
    /// name it leaves has 13 characters at most.
    static bool NameKeyAllowed(const QString &keyText, const QString &cellText, int selectedLength);

    /// StringGrid1GetEditText: an edit begins in any cell; the table counts as modified.
    void StringGrid1GetEditText();
    /// StringGrid1KeyPress: what becomes of keyText typed into column col, whose editor holds
    /// cellText with selectedLength characters selected. Control keys (backspace, Delete) and
    /// keys without text always pass. A price takes one allowed key at a time and an accepted
    /// price key sets PriceEdited. Name and unit texts refuse, with a beep, a character that the
    /// GBK files cannot hold, which would otherwise be saved as "?".
    TKeyVerdict StringGrid1KeyPress(int col, const QString &keyText, const QString &cellText, int selectedLength);
    /// StringGrid1SetEditText: the editor changed the text of a cell. Stores it in StringGrid1;
    /// for column 1 with PriceEdited set, clears PriceEdited and copies it to StringGrid3 (so a
    /// deletion alone leaves StringGrid3 holding the longer text).
    void StringGrid1SetEditText(int col, int row, const QString &text);
    /// StringGrid1SelectCell: the selection is about to move from (col, row) to (newCol, newRow).
    /// Leaving a price cell whose text is not a number (empty included) or is above PriceMax is
    /// refused with the range message; a valid price is rewritten in the current format (and
    /// copied to StringGrid3 when PriceEdited). The unit chooser is shown only for a move that
    /// is allowed, so that it always lies over the current row.
    TSelectCellResult StringGrid1SelectCell(int col, int row, int newCol, int newRow);
    /// StringGrid1Exit: the focus leaves the grid while (col, row) is current. A price cell that
    /// is not a number becomes "0", one above PriceMax the zero price, both with a beep (returns
    /// true: the widget beeps); a valid one is re-formatted. No message; StringGrid3 untouched.
    bool StringGrid1Exit(int col, int row);

    /// Unit chooser change: PLU row gets unit index and its column-3 text. A change marks the
    /// table modified, so that closing asks to save it.
    void UnitChooserChange(int row, int index);
    /// Unit menu: every row 1..70 gets unit index and its column-3 text (the widget hides the
    /// unit chooser first); marks the table modified when any row changed.
    void UnitMenuClick(int index);

private:
    /// Sets the unit of row; true when its index or text changed.
    bool SetUnit(int row, int index);

    TPLUTable &table;
};
