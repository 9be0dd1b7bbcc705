#pragma once
// Printing to a PDF file: the pages are drawn in memory and the file is written whole, so a
// failure (a folder that cannot be written, a disk that fills) never leaves a half PDF under
// its name.

#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;

/// Resolution of the PDFs kv8cli writes.
constexpr int PdfResolution = 600;

/// Runs paint on a PDF writer of layout and resolution, then writes the PDF to path through a
/// temporary file renamed over it. Throws EInOutError naming the file ("out.pdf: Disk full"),
/// also when paint returns false.
void WritePdfFile(const QString &path, const QPageLayout &layout, int resolution,
                  const std::function<bool(QPagedPaintDevice &)> &paint);
