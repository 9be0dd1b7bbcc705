#include "app/StatusClockBar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTime>
#include <QTimer>

namespace {

QLabel *NewPanel(QStatusBar *bar, const QString &text, int width)
{
    auto *label = new QLabel(text, bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(width);
    bar->addPermanentWidget(label);
    return label;
}

} // namespace

TStatusClockBar::TStatusClockBar(QWidget *parent)
    : QStatusBar(parent), capsLabel(NewPanel(this, QStringLiteral("CAPS"), 44)),
      numLabel(NewPanel(this, QStringLiteral("NUM"), 44)),
      scrollLabel(NewPanel(this, QStringLiteral("SCRL"), 44)), clockLabel(NewPanel(this, QString(), 70)),
      timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Status1"));
    setFixedHeight(19);
    setSizeGripEnabled(true);
    connect(timer, &QTimer::timeout, this, &TStatusClockBar::Refresh);
    timer->start(500);
    Refresh();
}

bool TStatusClockBar::LockLightOn(const QString &suffix)
{
    // Keyboard lights are the one lock-state source that needs no display-server extension.
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::System);
    for (const QString &name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

void TStatusClockBar::Refresh()
{
    capsLabel->setEnabled(LockLightOn(QStringLiteral("capslock")));
    numLabel->setEnabled(LockLightOn(QStringLiteral("numlock")));
    scrollLabel->setEnabled(LockLightOn(QStringLiteral("scrolllock")));
    clockLabel->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}
