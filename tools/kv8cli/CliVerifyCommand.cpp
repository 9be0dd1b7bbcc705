// kv8cli verify-plu: compares the scale's PLUs and price decimal code with a PLU file, as a
// download of that file would have left them. One line per difference on stdout.

#include "link/MessageTable.h"
#include "plu/PLUTable.h"
#include "plu/VerifyPLU.h"
#include "tools/kv8cli/CliPluFile.h"
#include "tools/kv8cli/CliSession.h"

#include <vector>

namespace {

TCliExit VerifyPLUCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    TPLUTable table;
    CliReadPLUFile(options.File, table, err);
    std::vector<TPLUDifference> differences;
    const bool done = session.RunOnPort(
        [&] { return VerifyPLU(session.Link, session.Progress, session.Codec, table, differences); });
    if (!done)
        return session.ExchangeExit(false);
    for (const TPLUDifference &difference : differences)
        CliPrint(out, DifferenceText(difference, QStringLiteral("the file")));
    if (differences.empty())
        CliPrint(err, MsgText(Msg::VerifyPLUOK));
    return differences.empty() ? CliExitDone : CliExitExchangeFailed;
}

const TCliCommandRegistration verify{{
    .Name = QStringLiteral("verify-plu"),
    .Arguments = QStringLiteral("FILE.SLX"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("compare the scale's PLUs and price decimal code with a PLU file;\n"
                           "one line per difference on stdout, exit 1 when any; with\n"
                           "several --port, every scale at once"),
    .Order = 30,
    .ManyPorts = true,
    .Run = VerifyPLUCommand,
}};

} // namespace
