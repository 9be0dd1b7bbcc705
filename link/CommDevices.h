#pragma once
// Where a port name such as "COM1" leads on this machine. In order: an override set for this
// run (the demo maps the chosen port to its simulator), a name starting with "/" as the path
// itself, key "COMn" of section "Devices" in SLX.CFG, else /dev/ttyS<n-1>.
// The settings are process-wide; they are meant to be set on the user-interface thread.

#include <QString>

namespace CommDevices {

/// The folder holding SLX.CFG, ending with a path separator; empty reads no file.
void SetConfigDir(const QString &dirWithTrailingSlash);
/// Maps commName (compared without regard to case) to devicePath for this run.
void SetOverride(const QString &commName, const QString &devicePath);
void ClearOverrides();
/// The device path to open for commName; empty when the name leads nowhere.
QString ResolveDevicePath(const QString &commName);

/// The COM port (1..9) whose entry in section "Devices" leads to the same device as devicePath
/// (a by-id name and the kernel name count as one); 0 when none does.
int MappedPort(const QString &devicePath);
/// Maps devicePath to a COM port in section "Devices" of SLX.CFG and returns its number: the
/// port it is mapped to already, else the first of COM1..COM9 without an entry whose built-in
/// device /dev/ttyS<n-1> is not one of presentDevices (so a working built-in port keeps its
/// name), else the first without an entry. Throws std::runtime_error when all nine have entries
/// and EIniFileException when SLX.CFG cannot be written.
int MapDevice(const QString &devicePath, const QStringList &presentDevices);

} // namespace CommDevices
