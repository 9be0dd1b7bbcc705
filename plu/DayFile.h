#pragma once
// The day files of the sale report: one per date, "yyyymmdd.TXT" in the program's folder, a GBK
// text with one line per report (unit price, TAB, weight, TAB, total price, CR LF), no header.

#include "plu/SaleReport.h"

#include <QDate>
#include <QString>

/// The path of the day file of date in folder (which ends with a separator).
QString DayFilePath(const QString &folder, const QDate &date);

/// The line of a row, without its CR LF.
QString DayFileLine(const TSaleReportRow &row);

/// Appends the row's line and CR LF to the day file at path, creating the file when it does not
/// exist. A failed write leaves the file as it was. Throws EInOutError naming the file
/// ("/srv/shop/20261212.TXT: File access denied").
void AppendDayFileLine(const QString &path, const TSaleReportRow &row);
