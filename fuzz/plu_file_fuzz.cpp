// PLU files: any bytes read as a PLU file, loosely as the window does and strictly as kv8cli
// does, without a crash; and what is written from a table read back gives the same file again.

#include "FuzzSupport.h"
#include "plu/PLUFile.h"
#include "plu/PLUTable.h"
#include "plu/PriceOptions.h"

#include <QLocale>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLocale::setDefault(QLocale::c());
    Prices().Init(FuzzSupport::ScratchDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = FuzzSupport::WriteScratch(
        "in.SLX", QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    TPLUTable table;
    try {
        ReadPLUFileStrict(input, table);
    } catch (const EPLUFileContent &) {
        // refused with a message: fine
    }
    ReadPLUFile(input, table);
    const QString first = FuzzSupport::ScratchDir() + QStringLiteral("first.SLX");
    const QString second = FuzzSupport::ScratchDir() + QStringLiteral("second.SLX");
    WritePLUFile(first, table);
    TPLUTable again;
    ReadPLUFile(first, again);
    WritePLUFile(second, again);
    FUZZ_CHECK(FuzzSupport::ReadScratch(first) == FuzzSupport::ReadScratch(second));
    for (int n = 1; n <= TPLUTable::RowCount; ++n)
        FUZZ_CHECK(again.UnitIndex(n) == table.UnitIndex(n));
    return 0;
}
