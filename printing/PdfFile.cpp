/*
 * Draws the pages into a byte buffer through a PDF writer, then hands the finished bytes to
 * AtomicFile in one write.
 */
#include "printing/PdfFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <QBuffer>
#include <QPdfWriter>
#include <cerrno>

void WritePdfFile(const QString &path, const QPageLayout &layout, int resolution,
                  const std::function<bool(QPagedPaintDevice &)> &paint)
{
    QByteArray bytes;
    bool painted = false;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("KV8 Manager"));
        painted = paint(writer);
    }
    // Empty output is treated like a failed paint.
    if (!painted || bytes.isEmpty())
        throw EInOutError(EIO, path + QStringLiteral(": the pages could not be drawn"));
    try {
        AtomicFile::Write(path, bytes);
    } catch (const EInOutError &e) {
        // The file's path is put in front of the error text.
        throw EInOutError(e.ErrorCode(), path + QStringLiteral(": ") + e.Text());
    }
}
