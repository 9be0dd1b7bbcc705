// Price lists on disk and in the table: reading with a size limit, applying checked rows, and
// writing the table as a list.
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "plu/CsvPriceList.h"
#include "plu/PLUText.h"
#include "plu/PriceOptions.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A price list of 70 rows is a few kilobytes; a larger file is no price list, and the limit
// keeps a device or a huge file from hanging the import.
constexpr qsizetype MaxBytes = qsizetype{4} * 1024 * 1024;

QByteArray ReadLimited(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError::FromErrno(errno);
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw EInOutError::FromErrno(err);
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
        if (bytes.size() > MaxBytes) {
            ::close(fd);
            throw ECsvPriceListError({QStringLiteral("the file is larger than 4 MiB: no price list")});
        }
    }
    ::close(fd);
    return bytes;
}

QString CsvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u';') && !text.contains(u'"'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString ExportedName(const QString &name)
{
    QString text = TrimBlanks(name);
    for (QChar &c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    return text;
}

QString ExportedPrice(const QString &shown)
{
    QString text = shown.trimmed();
    text.replace(PriceSettings::DecimalSeparator(), u'.');
    return text;
}

} // namespace

std::vector<TCsvPriceRow> ReadCsvPriceList(const QString &path)
{
    return ParseCsvPriceList(ReadLimited(path));
}

void ApplyCsvPriceList(const std::vector<TCsvPriceRow> &rows, TPLUTable &table)
{
    table.Batch([&] {
        for (const TCsvPriceRow &row : rows) {
            const QString unit = TPLUTable::UnitName(row.UnitIndex);
            table.PLUTable(row.PLU) = TPLUInfo{row.Price, row.Name, row.UnitIndex, unit};
            table.SetPrice(row.PLU, Prices().FormatPrice(row.Price));
            table.SetCell(TPLUTable::NameCol, row.PLU, row.Name);
            table.SetUnit(row.PLU, row.UnitIndex);
        }
    });
}

void ImportCsvPriceList(const QString &path, TPLUTable &table)
{
    const std::vector<TCsvPriceRow> rows = ReadCsvPriceList(path);
    ApplyCsvPriceList(rows, table);
    table.TableModified = true;
}

void ReadCsvPriceTable(const QString &path, TPLUTable &table)
{
    const std::vector<TCsvPriceRow> rows = ReadCsvPriceList(path);
    table.Batch([&] {
        table.ClearTable();
        ApplyCsvPriceList(rows, table);
    });
}

QByteArray CsvPriceListText(const TPLUTable &table)
{
    QString text = QStringLiteral("plu,price,name,unit\r\n");
    for (int n = 1; n <= TPLUTable::RowCount; ++n) {
        text += QStringLiteral("%1,%2,%3,%4\r\n")
                    .arg(n)
                    .arg(CsvField(ExportedPrice(table.Cell(TPLUTable::PriceCol, n))),
                         CsvField(ExportedName(table.Cell(TPLUTable::NameCol, n))),
                         CsvField(table.Cell(TPLUTable::UnitCol, n).trimmed()));
    }
    return text.toUtf8();
}

void WriteCsvPriceList(const QString &path, const TPLUTable &table)
{
    AtomicFile::Write(path, CsvPriceListText(table));
}
