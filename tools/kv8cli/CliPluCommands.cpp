// kv8cli download-plu and upload-plu: a PLU file sent to the scale, or the scale's PLUs saved
// to a file. A file whose name ends in ".csv" is a CSV price list instead of a PLU file. A file
// is read strictly: nobody watches a scripted download.

#include "link/MessageTable.h"
#include "plu/CsvPriceList.h"
#include "plu/DownloadPLU.h"
#include "plu/PLUFile.h"
#include "plu/PLUTable.h"
#include "plu/UploadPLU.h"
#include "tools/kv8cli/CliPluFile.h"
#include "tools/kv8cli/CliSession.h"

#include <QFileInfo>

namespace {

TCliExit DownloadPLUCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    TPLUTable table;
    if (IsCsvFileName(options.File))
        CliOnFile(options.File, [&] { ReadCsvPriceTable(options.File, table); });
    else
        CliReadPLUFile(options.File, table, err);
    const bool done =
        session.RunOnPort([&] { return DownloadPLU(session.Link, session.Progress, session.Codec, table); });
    if (done)
        CliPrint(out, MsgText(Msg::DownloadPLUOK));
    return session.ExchangeExit(done);
}

TCliExit UploadPLUCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    TPLUTable table;
    const bool done = session.RunOnPort([&] {
        if (!UploadPLU(session.Link, session.Progress, session.Codec, table))
            return false;
        // Saved before the port closes, so a DEBUG.LOG that cannot be written does not cost the
        // table just read.
        table.CurrentFileName = QFileInfo(options.File).absoluteFilePath();
        CliOnFile(options.File, [&] {
            if (IsCsvFileName(options.File))
                WriteCsvPriceList(table.CurrentFileName, table);
            else
                WritePLUFile(table.CurrentFileName, table);
        });
        return true;
    });
    if (done)
        CliPrint(out, MsgText(Msg::UploadPLUOK));
    return session.ExchangeExit(done);
}

const TCliCommandRegistration download{{
    .Name = QStringLiteral("download-plu"),
    .Arguments = QStringLiteral("FILE"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("send the prices and units of a PLU file (.SLX) or a CSV price\n"
                           "list (.csv; PLUs it leaves out are cleared) to the scale; with\n"
                           "several --port, to every scale at once"),
    .Order = 10,
    .ManyPorts = true,
    .Run = DownloadPLUCommand,
}};

const TCliCommandRegistration upload{{
    .Name = QStringLiteral("upload-plu"),
    .Arguments = QStringLiteral("FILE"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("read the scale's PLUs (adopting its price decimal mode into\n"
                           "config.ini) and save them to a PLU file (.SLX) or a CSV price\n"
                           "list (.csv)"),
    .Order = 20,
    .ManyPorts = false,
    .Run = UploadPLUCommand,
}};

} // namespace
