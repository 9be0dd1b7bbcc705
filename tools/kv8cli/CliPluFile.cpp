/*
 * Checks the folder's price settings before the file is opened, then reads it strictly; a content
 * error becomes an ECliError prefixed with the path, and the file's read errors are named by
 * CliOnFile.
 */
#include "tools/kv8cli/CliPluFile.h"

#include "link/ScaleMemoryMap.h"
#include "plu/DownloadPLU.h"
#include "plu/PLUFile.h"
#include "tools/kv8cli/CliSession.h"

void CliReadPLUFile(const QString &path, TPLUTable &table, std::FILE *err)
{
    if (const QString fault = PriceSettingsFault(); !fault.isEmpty())
        throw ECliError(fault);
    int lines = 0;
    CliOnFile(path, [&] {
        try {
            lines = ReadPLUFileStrict(path, table);
        } catch (const EPLUFileContent &e) {
            throw ECliError(path + QStringLiteral(": ") + e.Text());
        }
    });
    // A short file is not an error: with 60 lines the note names PLUs 61 to PLUCount as taken as
    // 0.
    if (lines < ScaleMemoryMap::PLUCount)
        CliPrint(err, QStringLiteral("kv8cli: note: %1 has %2 PLU lines; PLUs %3 to %4 are taken as 0")
                          .arg(path)
                          .arg(lines)
                          .arg(lines + 1)
                          .arg(ScaleMemoryMap::PLUCount));
}
