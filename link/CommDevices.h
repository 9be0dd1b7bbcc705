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

} // namespace CommDevices
