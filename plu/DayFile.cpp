#include "plu/DayFile.h"

#include "platform/AppendFile.h"
#include "platform/FileError.h"
#include "platform/GbkText.h"

QString DayFilePath(const QString &folder, const QDate &date)
{
    return folder + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".TXT");
}

QString DayFileLine(const TSaleReportRow &row)
{
    return row.UnitPrice + u'\t' + row.Weight + u'\t' + row.TotalPrice;
}

void AppendDayFileLine(const QString &path, const TSaleReportRow &row)
{
    try {
        AppendFile::Append(path, GbkText::Encode(DayFileLine(row) + QStringLiteral("\r\n")));
    } catch (const EInOutError &e) {
        // The operator must learn which file lacks the line; the row itself is already shown.
        throw EInOutError(e.ErrorCode(), path + QStringLiteral(": ") + e.Text());
    }
}
