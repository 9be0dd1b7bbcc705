#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/GbkText.h"

#include <QFile>
#include <QLocale>
#include <cmath>

namespace {

bool IsSectionLine(const QString &line, QString *name = nullptr)
{
    QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.contains(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.indexOf(u']') - 1).trimmed();
    return true;
}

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

TIniFile::TIniFile(const QString &filePath) : path(filePath)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = GbkText::Decode(file.readAll());
    const QStringList split = text.split(u'\n');
    for (QString line : split) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(line);
    }
    // A final line ending leaves one empty entry behind that is not a line of the file.
    if (!lines.empty() && lines.back().isEmpty())
        lines.pop_back();
}

int TIniFile::FindSection(const QString &section) const
{
    QString name;
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsSectionLine(lines[i], &name) && SameName(name, section))
            return static_cast<int>(i);
    return -1;
}

int TIniFile::FindKey(int sectionLine, const QString &key) const
{
    QString k, v;
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines.size() && !IsSectionLine(lines[i]); ++i)
        if (SplitKeyLine(lines[i], k, v) && SameName(k, key))
            return static_cast<int>(i);
    return -1;
}

int TIniFile::SectionEnd(int sectionLine) const
{
    int end = sectionLine + 1;
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines.size() && !IsSectionLine(lines[i]); ++i)
        if (!lines[i].trimmed().isEmpty())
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
    for (size_t i = static_cast<size_t>(s) + 1; i < lines.size() && !IsSectionLine(lines[i]); ++i)
        if (SplitKeyLine(lines[i], k, v))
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
    SplitKeyLine(lines[static_cast<size_t>(k)], name, value);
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
    std::vector<QString> before = lines;
    int s = FindSection(section);
    if (s < 0) {
        lines.push_back(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.push_back(key + QLatin1Char('=') + value);
    } else if (int k = FindKey(s, key); k >= 0) {
        lines[static_cast<size_t>(k)] = key + QLatin1Char('=') + value;
    } else {
        lines.insert(lines.begin() + SectionEnd(s), key + QLatin1Char('=') + value);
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
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += GbkText::Encode(line);
        bytes += "\r\n";
    }
    try {
        AtomicFile::Write(path, bytes);
    } catch (const EInOutError &) {
        throw EIniFileException(path);
    }
}
