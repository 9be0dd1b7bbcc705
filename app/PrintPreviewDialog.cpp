/*
 * Wraps QPrintPreviewWidget on the given printer and redraws its pages through the stored paint
 * callback whenever the widget asks. Print accepts and Cancel rejects, so the caller learns from
 * the dialog's result whether to print.
 */
#include "app/PrintPreviewDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TPrintPreviewDialog::TPrintPreviewDialog(QPrinter &printer, std::function<bool(QPagedPaintDevice &)> paint,
                                         QWidget *parent)
    : QDialog(parent), preview(new QPrintPreviewWidget(&printer, this)), paint(std::move(paint))
{
    setObjectName(QStringLiteral("PrintPreviewDialog"));
    setWindowTitle(QStringLiteral("Print preview"));
    resize(800, 640);
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *device) { this->paint(*device); });

    auto *zoomIn = new QPushButton(QStringLiteral("Zoom in"), this);
    auto *zoomOut = new QPushButton(QStringLiteral("Zoom out"), this);
    auto *fit = new QPushButton(QStringLiteral("Fit page"), this);
    connect(zoomIn, &QPushButton::clicked, preview, [this] { preview->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, preview, [this] { preview->zoomOut(); });
    connect(fit, &QPushButton::clicked, preview, &QPrintPreviewWidget::fitInView);
    auto *buttons = new QDialogButtonBox(this);
    // Print has the accept role, so it ends the dialog through accepted like an OK button.
    buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *bar = new QHBoxLayout;
    bar->addWidget(zoomIn);
    bar->addWidget(zoomOut);
    bar->addWidget(fit);
    bar->addStretch();
    bar->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(preview);
    layout->addLayout(bar);
}
