#pragma once
// "Print preview": the pages as they will print on the chosen printer or PDF file, with zoom,
// "Print" and "Cancel".

#include <QDialog>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QPrintPreviewWidget;

class TPrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    /// paint draws the pages on the device it is given (the preview's, for showing them).
    TPrintPreviewDialog(QPrinter &printer, std::function<bool(QPagedPaintDevice &)> paint,
                        QWidget *parent = nullptr);

private:
    QPrintPreviewWidget *preview;
    std::function<bool(QPagedPaintDevice &)> paint;
};
