/*
 * Holds an INI file in memory as lines, each with its decoded text and its bytes as read, the
 * encoding chosen once at load by a UTF-8 byte-order mark (GBK without one). Reads search sections
 * and keys by trimmed, case-insensitive name. Each write edits the lines and rewrites the whole
 * file through AtomicFile, restoring the lines in memory when that fails; between BeginUpdate and
 * EndUpdate the writes are only collected and flushed once at the end.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/GbkText.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Trailing text after the first ']' is ignored: "[Port] x" names section "Port".
bool IsSectionLine(const QString &line, QString *name = nullptr)
{
    QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.contains(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.indexOf(u']') - 1).trimmed();
    return true;
}

// The split is at the first '=', so "a=b=c" gives key a and value "b=c"; the value keeps its
// blanks until ReadString trims it. A comment line is no key even when it holds '='.
bool SplitKeyLine(const QString &line, QString &key, QString &value)
{
    qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    QString t = line.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'#'))
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1);
    return true;
}

bool SameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// A missing, unreadable or non-regular file leaves no lines and utf8 false, so the first write
// creates a GBK file.
TIniFile::TIniFile(const QString &filePath) : path(filePath)
{
    // Only a regular file is read: opening a FIFO or a device could block for ever.
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    utf8 = bytes.startsWith(Utf8Bom);
    if (utf8)
        bytes.remove(0, Utf8Bom.size());
    // Line by line, keeping each line's bytes: GBK never uses a line feed inside a character.
    const QList<QByteArray> split = bytes.split('\n');
    // E.g. "a\r\nb\r\n" splits into "a\r", "b\r" and "", which become a, b and the empty entry
    // dropped below.
    for (QByteArray raw : split) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines.push_back({Decode(raw), raw});
    }
    // A final line ending leaves one empty entry behind that is not a line of the file.
    if (!lines.empty() && lines.back().raw.isEmpty())
        lines.pop_back();
}

QString TIniFile::Decode(const QByteArray &raw) const
{
    return utf8 ? QString::fromUtf8(raw) : GbkText::Decode(raw);
}

TIniFile::Line TIniFile::MakeLine(const QString &text) const
{
    return {text, utf8 ? text.toUtf8() : GbkText::Encode(text)};
}

int TIniFile::FindSection(const QString &section) const
{
    QString name;
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsSectionLine(lines[i].text, &name) && SameName(name, section))
            return static_cast<int>(i);
    return -1;
}

int TIniFile::FindKey(int sectionLine, const QString &key) const
{
    QString k, v;
    // Stops at the next section line; with a key given twice the first one wins.
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines.size() && !IsSectionLine(lines[i].text); ++i)
        if (SplitKeyLine(lines[i].text, k, v) && SameName(k, key))
            return static_cast<int>(i);
    return -1;
}

int TIniFile::SectionEnd(int sectionLine) const
{
    // The index after the section's last non-blank line: with "[A]" at 0, "x=1" at 1, a blank line
    // at 2 and "[B]" at 3 it is 2, so a new key goes before the blank line that separates the
    // sections.
    int end = sectionLine + 1;
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines.size() && !IsSectionLine(lines[i].text); ++i)
        if (!lines[i].text.trimmed().isEmpty())
            end = static_cast<int>(i) + 1;
    return end;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    int s = FindSection(section);
    return s >= 0 && FindKey(s, key) >= 0;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    int s = FindSection(section);
    if (s < 0)
        return keys;
    QString k, v;
    for (size_t i = static_cast<size_t>(s) + 1; i < lines.size() && !IsSectionLine(lines[i].text); ++i)
        if (SplitKeyLine(lines[i].text, k, v))
            keys << k;
    return keys;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    int s = FindSection(section);
    int k = s < 0 ? -1 : FindKey(s, key);
    if (k < 0)
        return defaultValue;
    QString name, value;
    SplitKeyLine(lines[static_cast<size_t>(k)].text, name, value);
    value = value.trimmed();
    // As on the platform the files come from, matching quotes keep blanks at the ends of a value.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as an empty string, which fails toInt like "12abc", so both give the
    // default.
    int v = ReadString(section, key, QString()).toInt(&ok, 10);
    return ok ? v : defaultValue;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    double v = 0;
    return TextToFloat(ReadString(section, key, QString()), v) ? v : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    std::vector<Line> before = lines;
    // The line is rebuilt from key as given, so an existing key's spelling and spacing are
    // replaced; a new section goes at the end of the file.
    const Line keyLine = MakeLine(key + QLatin1Char('=') + value);
    int s = FindSection(section);
    if (s < 0) {
        lines.push_back(MakeLine(QLatin1Char('[') + section + QLatin1Char(']')));
        lines.push_back(keyLine);
    } else if (int k = FindKey(s, key); k >= 0) {
        lines[static_cast<size_t>(k)] = keyLine;
    } else {
        lines.insert(lines.begin() + SectionEnd(s), keyLine);
    }
    if (updating)
        return;
    try {
        Flush();
    } catch (...) {
        lines = std::move(before); // memory stays what the disk holds
        throw;
    }
}

void TIniFile::BeginUpdate()
{
    // Calls do not nest: the snapshot of the first call is kept and the first EndUpdate flushes.
    if (updating)
        return;
    linesBeforeUpdate = lines;
    updating = true;
}

void TIniFile::EndUpdate()
{
    if (!updating)
        return;
    updating = false;
    try {
        Flush();
    } catch (...) {
        // A failed flush discards every write made since BeginUpdate.
        lines = std::move(linesBeforeUpdate);
        throw;
    }
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, FloatToText(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteInteger(section, key, value ? 1 : 0);
}

QString TIniFile::FloatToText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Uses the default locale with no group separators, the same one TextToFloat reads with, so a
    // written value reads back.
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

bool TIniFile::TextToFloat(const QString &text, double &value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = locale.toDouble(text.trimmed(), &ok);
    // "nan" and "inf" are no numbers an operator could mean; they would defeat every range check.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

void TIniFile::Flush() const
{
    // Lines not written to keep their bytes, even those that are no valid text.
    QByteArray bytes = utf8 ? Utf8Bom : QByteArray();
    for (const Line &line : lines) {
        bytes += line.raw;
        // Every line ends in CR LF on writing, whatever the file used when read.
        bytes += "\r\n";
    }
    try {
        AtomicFile::Write(path, bytes);
    } catch (const EInOutError &) {
        // Any file error becomes the settings error naming the path; other exceptions pass
        // unchanged.
        throw EIniFileException(path);
    }
}
