// libFuzzer target for CSV price lists: any bytes are parsed; a list with problems is an ordinary
// outcome. A list that is accepted must survive applying it to a table, exporting the table and
// importing the export again with the same rows.

#include "plu/CsvPriceList.h"
#include "plu/PriceOptions.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool SameRow(const TCsvPriceRow &a, const TCsvPriceRow &b)
{
    return a.PLU == b.PLU && a.Price == b.Price && a.Name == b.Name && a.UnitIndex == b.UnitIndex;
}

void CheckRoundTrip(const std::vector<TCsvPriceRow> &rows)
{
    TPLUTable table;
    ApplyCsvPriceList(rows, table);
    const std::vector<TCsvPriceRow> back = ParseCsvPriceList(CsvPriceListText(table));
    if (back.size() != static_cast<size_t>(TPLUTable::RowCount))
        std::abort();
    for (const TCsvPriceRow &row : rows)
        if (!SameRow(row, back[static_cast<size_t>(row.PLU - 1)]))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    // The built-in price mode (2 decimals, largest price 99999.99); no config.ini is read.
    static const bool ready = [] {
        Prices().UpdatePriceFormat();
        return true;
    }();
    (void)ready;
    std::vector<TCsvPriceRow> rows;
    try {
        rows =
            ParseCsvPriceList(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const ECsvPriceListError &) {
        return 0;
    }
    CheckRoundTrip(rows);
    return 0;
}
