// kv8cli download-plu and upload-plu: a PLU file sent to the scale, or the scale's PLUs saved
// to a file. A file is read strictly (CliReadPLUFile): nobody watches a scripted download.

#include "link/MessageTable.h"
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
        CliOnFile(options.File, [&] { WritePLUFile(table.CurrentFileName, table); });
        return true;
    });
    if (done)
        CliPrint(out, MsgText(Msg::UploadPLUOK));
    return session.ExchangeExit(done);
}

const TCliCommandRegistration download{{
    .Name = QStringLiteral("download-plu"),
    .Arguments = QStringLiteral("FILE.SLX"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("send the prices and units of a PLU file to the scale"),
    .Order = 10,
    .ManyPorts = false,
    .Run = DownloadPLUCommand,
}};

const TCliCommandRegistration upload{{
    .Name = QStringLiteral("upload-plu"),
    .Arguments = QStringLiteral("FILE.SLX"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("read the scale's PLUs (adopting its price decimal mode into\n"
                           "config.ini) and save them to FILE.SLX"),
    .Order = 20,
    .ManyPorts = false,
    .Run = UploadPLUCommand,
}};

} // namespace
