/*
 * Builds the status bar from a hidden note on the left and, on the right, fixed-width sunken
 * panels for Caps, Num and Scroll lock plus a clock. A lock panel is enabled when its keyboard
 * light is on, read from the sysfs LED brightness files. The clock runs on a single-shot precise
 * timer re-armed by each Tick. Lights are read on a lock-key release in this window, when the
 * application becomes active, and every two seconds while visible and active. Showing the bar
 * starts clock and poll; hiding stops both.
 */
#include "app/StatusClockBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTime>
#include <QTimer>

namespace {

// Lock keys change their lights outside any key event this window sees (another window, a
// second keyboard); a slow poll while the window is active catches those.
constexpr int LockPollMs = 2000;
// Woken this long after the second turns, so that the clock text has surely changed.
constexpr int ClockLagMs = 20;

// The label belongs to bar and is added as a permanent widget, so the panels sit on the right in
// the order they are created.
QLabel *NewPanel(QStatusBar *bar, const QString &text, int width)
{
    auto *label = new QLabel(text, bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(width);
    bar->addPermanentWidget(label);
    return label;
}

bool IsLockKey(int key)
{
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

// Unchanged text is not set again, which spares a repaint on each tick when nothing changed.
void SetText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

TStatusClockBar::TStatusClockBar(QWidget *parent)
    : QStatusBar(parent), noteLabel(new QLabel(this)), capsLabel(NewPanel(this, QStringLiteral("CAPS"), 44)),
      numLabel(NewPanel(this, QStringLiteral("NUM"), 44)),
      scrollLabel(NewPanel(this, QStringLiteral("SCRL"), 44)), clockLabel(NewPanel(this, QString(), 70)),
      clockTimer(new QTimer(this)), lockPoll(new QTimer(this))
{
    setObjectName(QStringLiteral("Status1"));
    setFixedHeight(19);
    setSizeGripEnabled(true);
    noteLabel->setObjectName(QStringLiteral("NoteLabel"));
    addWidget(noteLabel);
    // Stays hidden until SetNote is given a non-empty text.
    noteLabel->hide();
    clockTimer->setSingleShot(true);
    clockTimer->setTimerType(Qt::PreciseTimer);
    connect(clockTimer, &QTimer::timeout, this, &TStatusClockBar::Tick);
    lockPoll->setInterval(LockPollMs);
    connect(lockPoll, &QTimer::timeout, this, &TStatusClockBar::RefreshLocks);
    connect(qApp, &QApplication::applicationStateChanged, this, &TStatusClockBar::FollowActivation);
    // An application-wide filter sees key events for every widget; eventFilter keeps only those of
    // this bar's window.
    qApp->installEventFilter(this);
    Refresh();
}

void TStatusClockBar::SetNote(const QString &text)
{
    noteLabel->setText(text);
    noteLabel->setVisible(!text.isEmpty());
}

QString TStatusClockBar::Note() const
{
    return noteLabel->text();
}

QString TStatusClockBar::ClockText() const
{
    return clockLabel->text();
}

bool TStatusClockBar::LockLightOn(const QString &suffix)
{
    // Keyboard lights are the one lock-state source that needs no display-server extension.
    const QDir leds(QStringLiteral("/sys/class/leds"));
    // With several keyboards every matching LED is read and one lit light is enough; no match or
    // an unreadable file gives false.
    const QStringList names = leds.entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::System);
    for (const QString &name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        // Example: brightness "1\n" trims to "1", which is on; "0" or text that is not a number
        // gives 0, which is off.
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

void TStatusClockBar::Refresh()
{
    RefreshLocks();
    SetText(clockLabel, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TStatusClockBar::RefreshLocks()
{
    capsLabel->setEnabled(LockLightOn(QStringLiteral("capslock")));
    numLabel->setEnabled(LockLightOn(QStringLiteral("numlock")));
    scrollLabel->setEnabled(LockLightOn(QStringLiteral("scrolllock")));
}

void TStatusClockBar::Tick()
{
    const QTime now = QTime::currentTime();
    SetText(clockLabel, now.toString(QStringLiteral("HH:mm:ss")));
    // Example: at 12:00:00.730 the wait is 1000 - 730 + 20 = 290 ms, so the next tick comes at
    // 12:00:01.020.
    clockTimer->start(1000 - now.msec() + ClockLagMs);
}

void TStatusClockBar::FollowActivation()
{
    // Reads the lights at once on activation, then polls; a hidden or inactive window stops the
    // poll.
    if (isVisible() && QApplication::applicationState() == Qt::ApplicationActive) {
        RefreshLocks();
        lockPoll->start();
    } else {
        lockPoll->stop();
    }
}

// Only lock-key releases on widgets of this window schedule a read 50 ms later; the event is never
// consumed and always goes on to the base filter.
bool TStatusClockBar::eventFilter(QObject *watched, QEvent *event)
{
    // The light follows the key a moment later; read it once the key is released.
    if (event->type() == QEvent::KeyRelease && IsLockKey(static_cast<QKeyEvent *>(event)->key()) &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window())
        QTimer::singleShot(50, this, &TStatusClockBar::RefreshLocks);
    return QStatusBar::eventFilter(watched, event);
}

void TStatusClockBar::showEvent(QShowEvent *event)
{
    QStatusBar::showEvent(event);
    // Tick shows the time at once and arms the timer; FollowActivation starts the poll only if the
    // application is active.
    Tick();
    FollowActivation();
}

void TStatusClockBar::hideEvent(QHideEvent *event)
{
    QStatusBar::hideEvent(event);
    // Nothing to show, nothing to wake for.
    clockTimer->stop();
    lockPoll->stop();
}
