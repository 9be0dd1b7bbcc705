/*
 * Builds the fixed-size About dialog: two centred labels showing the program's name and version,
 * and an OK button that accepts the dialog. The labels and button get object names so a language
 * file can replace their texts.
 */
#include "app/AboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // Customising the hints drops the minimise and maximise buttons, leaving only the title and
    // the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *productName = new QLabel(QStringLiteral("KV8 manager 9600"), this);
    productName->setObjectName(QStringLiteral("ProductName"));
    auto *version = new QLabel(QStringLiteral("Version 1.003"), this);
    version->setObjectName(QStringLiteral("Version"));
    for (QLabel *label : {productName, version}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter as well as by a click.
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(260, 130);
}
