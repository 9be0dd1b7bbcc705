#pragma once
// The 70 PLUs and the texts the PLU grids show, kept apart from any widget so that the
// transfers, the files and the command-line tool work on the same table as the window.
//
// StringGrid1 (the visible PLU grid): column 1 the shown price, column 2 the name, column 3 the
// unit text; row n is PLU n (1..70). Column 0 ("U1".."U70") is drawn, not stored.
// StringGrid3 (hidden): column 1 keeps each price as last typed, received or loaded, before any
// re-formatting; the price modes re-format the visible prices from it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

/// One PLU as read from a PLU file. Price, PLUName and UnitText only fill the grid when a file is
/// opened; UnitIndex is what the transfers read and set (-1: a file's unit matched no unit name).
struct TPLUInfo {
    double Price = 0;
    QString PLUName;
    std::int32_t UnitIndex = 0;
    QString UnitText;
};

class TPLUTable : public QObject {
    Q_OBJECT
public:
    static constexpr int RowCount = 70; // PLUs 1..70 are rows 1..70
    static constexpr int PriceCol = 1;
    static constexpr int NameCol = 2;
    static constexpr int UnitCol = 3;

    /// A table already initialised as by ClearTable with the current price settings.
    explicit TPLUTable(QObject *parent = nullptr);

    /// Unit index to unit text: 0 "kg", 1 "Pzs".
    static const QStringList &UnitNames();
    /// The unit text of an index, or an empty text for an index outside UnitNames.
    static QString UnitName(int index);
    /// Position of text among UnitNames without regard to letter case; -1 when none matches.
    static int FindUnit(const QString &text);

    /// Unit index ClearTable gives every row.
    std::int32_t DefaultUnitIndex = 0;
    /// The table has changes that are not saved.
    bool TableModified = false;
    /// Full path of the PLU file in use; empty when there is none.
    QString CurrentFileName;
    /// A price key has been accepted since the last copy to StringGrid3.
    bool PriceEdited = false;

    /// PLUTable entry n (1..70). Out-of-range n is a programming error (asserted).
    TPLUInfo &PLUTable(int n);
    const TPLUInfo &PLUTable(int n) const;

    /// StringGrid1 text of column col (0..3), row row (1..70); column 0 gives "U" + row.
    /// Anything outside the table gives an empty text.
    QString Cell(int col, int row) const;
    /// Sets a StringGrid1 text of column 1..3, row 1..70 (others are ignored); emits CellChanged
    /// when the text differs.
    void SetCell(int col, int row, const QString &text);
    /// StringGrid3 column 1 of row 1..70: the unformatted price text.
    QString RawPrice(int row) const;
    void SetRawPrice(int row, const QString &text);
    /// Sets the price text of both StringGrid1 and StringGrid3.
    void SetPrice(int row, const QString &text);

    /// UnitIndex of PLU row (1..70); 0 outside the table.
    int UnitIndex(int row) const;
    /// Sets UnitIndex only (column 3 keeps its text).
    void SetUnitIndex(int row, int index);
    /// Sets UnitIndex and the column-3 text UnitNames[index] together, as the unit chooser, the
    /// unit menu and the upload do. An index outside UnitNames leaves column 3 unchanged.
    void SetUnit(int row, int index);

    /// Initialises table and grid: entries reset, every row the zero price of the current mode
    /// in both grids, empty name, "kg",
    /// DefaultUnitIndex; no file, not modified. Emits TableReset (the window hides its unit
    /// chooser on it).
    void ClearTable();

    /// Runs several changes with CellChanged held back, then emits TableReset once.
    template <typename F> void Batch(F &&changes)
    {
        ++batchDepth;
        try {
            changes();
        } catch (...) {
            EndBatch();
            throw;
        }
        EndBatch();
    }

signals:
    /// A StringGrid1 cell (column 1..3) changed its text.
    void CellChanged(int col, int row);
    /// Many cells may have changed (ClearTable, a loaded file, a batch): repaint everything.
    void TableReset();

private:
    void EndBatch();
    static bool ValidRow(int row) { return row >= 1 && row <= RowCount; }

    struct Row {
        TPLUInfo info;
        QString price; // StringGrid1 column 1
        QString name;  // StringGrid1 column 2
        QString unit;  // StringGrid1 column 3
        QString raw;   // StringGrid3 column 1
    };
    std::array<Row, RowCount + 1> rows; // index 0 unused so that row n is rows[n]
    int batchDepth = 0;
};
