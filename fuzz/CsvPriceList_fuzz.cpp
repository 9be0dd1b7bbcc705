// CSV price lists: any bytes are parsed; a list with problems is an ordinary outcome. A list
// that is accepted must survive applying it to a table, exporting the table and importing the
// export again with the same rows.

#include "FuzzSupport.h"
#include "plu/CsvPriceList.h"
#include "plu/PriceOptions.h"

#include <QLocale>
#include <cstdint>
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
    FUZZ_CHECK(back.size() == static_cast<size_t>(TPLUTable::RowCount));
    for (const TCsvPriceRow &row : rows)
        FUZZ_CHECK(SameRow(row, back[static_cast<size_t>(row.PLU - 1)]));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The built-in price mode (2 decimals, largest price 99999.99), from a folder without config.ini.
    QLocale::setDefault(QLocale::c());
    Prices().Init(FuzzSupport::ScratchDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<TCsvPriceRow> rows;
    try {
        rows =
            ParseCsvPriceList(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const ECsvPriceListError &) {
        return 0; // refused with its problems: fine
    }
    CheckRoundTrip(rows);
    return 0;
}
