#pragma once
// The main window's status bar: the keyboard's lock states, a clock, and a note on the left
// (empty unless the scale is simulated). No operation writes messages to it.
//
// An idle window must cost next to nothing: the clock wakes once a second, just after the
// second turns, and the lock states are read when they can change (a key, the window gaining
// the focus) and by a slow poll only while the window is active.

#include <QStatusBar>

class QLabel;
class QTimer;

class TStatusClockBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusClockBar(QWidget *parent = nullptr);

    /// Reads the lock states and the time again.
    void Refresh();
    /// Shows text in the note on the left; an empty text hides it.
    void SetNote(const QString &text);
    /// The texts shown: the note, the clock.
    QString Note() const;
    QString ClockText() const;

    /// Whether the keyboard light whose sysfs name ends with suffix ("capslock", "numlock",
    /// "scrolllock") is on; false when the machine does not tell.
    static bool LockLightOn(const QString &suffix);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Tick();
    void RefreshLocks();
    void FollowActivation();

    QLabel *noteLabel;
    QLabel *capsLabel;
    QLabel *numLabel;
    QLabel *scrollLabel;
    QLabel *clockLabel;
    QTimer *clockTimer;
    QTimer *lockPoll;
};
