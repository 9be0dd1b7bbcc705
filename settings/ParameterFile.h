#pragma once
// Parameter text files: the editor values in section "Default" of an INI-style file. The same
// writer serves "Save" and the working file config.ini (which also holds the price options:
// only the editor's keys are touched), the same reader "Open" and the editor's reload.

#include "settings/ParameterSettings.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

/// A file chosen to be opened cannot be read or holds no parameters. The text names the file.
class EParameterFileError : public std::runtime_error {
public:
    explicit EParameterFileError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

namespace ParameterFile {

/// The section of every key: "Default".
QString Section();
/// programDir (ending with a separator) + "config.ini".
QString WorkingFilePath(const QString &programDir);

/// Writes every key of the editor in the documented order, with the packed bytes Config1 ..
/// Config16 of the same values, in one replacement of the file. Throws EIniFileException
/// ("Unable to write to %s") when the file cannot be written; it is then left as it was.
void Write(const QString &path, const ParameterSettings &settings);

/// Reads the editor values from path into settings; a missing or unreadable file reads as an
/// empty one (flags clear, numbers at their defaults, selections as they stood). Ends by
/// deriving the communication mode.
void Read(const QString &path, ParameterSettings &settings);

/// "Open": as Read into a copy of settings, which replaces settings only when the file could be
/// read and holds at least one parameter key. Throws EParameterFileError naming the file
/// otherwise, settings unchanged.
void Open(const QString &path, ParameterSettings &settings);

/// Writes the keys an upload refreshes (after Unpack), with the machine number, the print switch
/// and the head message, in one replacement of the file. Throws EIniFileException.
void WriteUploadKeys(const QString &path, const ParameterSettings &settings);

/// Writes parameter byte n (1..16) as "Config<n>" at once. Throws EIniFileException.
void WriteConfigByte(const QString &path, int n, std::uint8_t value);

} // namespace ParameterFile
