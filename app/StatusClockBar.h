#pragma once
// The main window's status bar: the keyboard's lock states and a clock, refreshed twice a second.
// No operation writes messages to it.

#include <QStatusBar>

class QLabel;
class QTimer;

class TStatusClockBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusClockBar(QWidget *parent = nullptr);

    /// Reads the lock states and the time again.
    void Refresh();

    /// Whether the keyboard light whose sysfs name ends with suffix ("capslock", "numlock",
    /// "scrolllock") is on; false when the machine does not tell.
    static bool LockLightOn(const QString &suffix);

private:
    QLabel *capsLabel;
    QLabel *numLabel;
    QLabel *scrollLabel;
    QLabel *clockLabel;
    QTimer *timer;
};
