// kv8cli sale-report and poll: the scale's sale block as one line (also appended to the day
// file of the folder), and its live reading or state.

#include "plu/DayFile.h"
#include "plu/LiveValue.h"
#include "plu/SaleReport.h"
#include "tools/kv8cli/CliSession.h"

#include <QDate>

namespace {

void PrintUtf8(std::FILE *out, const QString &line)
{
    std::fprintf(out, "%s\n", line.toUtf8().constData());
    std::fflush(out);
}

TCliExit SaleReportCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    const bool done = session.RunOnPort([&] {
        const std::optional<TSaleReportRow> row = SaleReport(session.Link, session.Progress);
        if (!row)
            return false;
        // Printed and kept before the port closes, so a DEBUG.LOG that cannot be written does
        // not cost the report just read.
        const QString dayFile = DayFilePath(options.Dir, QDate::currentDate());
        PrintUtf8(out, DayFileLine(*row));
        AppendDayFileLine(dayFile, *row);
        return true;
    });
    return session.ExchangeExit(done);
}

TCliExit PollCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    const bool done = session.RunOnPort([&] {
        const std::optional<QString> line = GetAllValue(session.Link, session.Progress);
        if (line)
            PrintUtf8(out, *line);
        return line.has_value();
    });
    return session.ExchangeExit(done);
}

const TCliCommandRegistration saleReport{{
    .Name = QStringLiteral("sale-report"),
    .Arguments = QString(),
    .MinArgs = 0,
    .MaxArgs = 0,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("read the scale's sale block (adopting its price decimal mode into\n"
                           "config.ini); print unit price, weight and total price separated by\n"
                           "TABs and append that line to DIR's day file yyyymmdd.TXT"),
    .Order = 30,
    .ManyPorts = false,
    .Run = SaleReportCommand,
}};

const TCliCommandRegistration poll{{
    .Name = QStringLiteral("poll"),
    .Arguments = QString(),
    .MinArgs = 0,
    .MaxArgs = 0,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("ask the scale once for its live reading; print it\n"
                           "(weight;unit price;total price, e.g. 1.250kg;12.40;15.50) or the\n"
                           "scale's state (unstable, plate lifted, overflow)"),
    .Order = 35,
    .ManyPorts = false,
    .Run = PollCommand,
}};

} // namespace
