#pragma once
// The serial devices of this machine and whether this user can open them: what the port
// drop-down and "kv8cli ports" list, and the reason an open failed.

#include <QList>
#include <QString>

/// Where devices are looked for; tests point these at a folder of their own.
struct TSerialRoots {
    QString Dev = QStringLiteral("/dev");
    QString SysTty = QStringLiteral("/sys/class/tty");
};

/// A serial device that is present.
struct TSerialPortInfo {
    QString Path; ///< "/dev/ttyUSB0"
    QString ById; ///< its stable name under serial/by-id, e.g. "/dev/serial/by-id/usb-FTDI_...";
                  ///< empty when it has none
};

/// The serial devices present, USB adapters first, each kind in number order: every ttyUSB* and
/// ttyACM*, and the ttyS* whose driver found a UART behind them (the kernel creates many that
/// lead nowhere).
QList<TSerialPortInfo> ListSerialPorts(const TSerialRoots &roots = {});

/// The operator's words for an open that failed with errnoValue on path: "not present", "busy
/// (another program holds it)", or "permission denied" with the hint to join the device's group
/// (usually dialout) and log in again; "error N (text)" for anything else.
QString OpenFailureReason(const QString &path, int errnoValue);

/// Opens path as the port would (read-write, exclusively) and closes it at once. Empty when
/// that works, else the reason it does not.
QString CheckOpen(const QString &path);

/// The device a path leads to after every symbolic link (a by-id name gives /dev/ttyUSB0); the
/// path itself when it leads nowhere.
QString CanonicalDevice(const QString &path);
