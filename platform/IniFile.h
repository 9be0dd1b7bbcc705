#pragma once
// INI files (SLX.CFG, config.ini, KV8Ram.ini, the language file) read and written key by key.
//
// The file's lines and their order are kept. Section and key names compare without regard to
// case or surrounding blanks. A value is replaced where it stands; a new key is appended at the
// end of its section, a new section at the end of the file. Lines end with CR LF; every line not
// written keeps its bytes. Reading takes GBK, or UTF-8 after a byte-order mark (kept on writing);
// a missing or unreadable file, or one that is not a regular file, reads as empty.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(const QString &path);

    const QString &FileName() const { return path; }

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    /// The key names of a section, in file order.
    QStringList ReadSection(const QString &section) const;

    /// The value without surrounding blanks; a value in matching quotes ("..." or '...') loses
    /// the quotes and keeps its inner blanks.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    /// A value that is not a decimal integer gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    /// A value that is not a number (with the locale's decimal separator) gives the default.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    /// Each write goes to disk at once (temporary file and rename, so a failure never leaves a
    /// half-written file). Throws EIniFileException ("Unable to write to %s") when it cannot.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    /// Written in the shortest decimal form with the locale's separator (3, 99999.99).
    void WriteFloat(const QString &section, const QString &key, double value);
    void WriteBool(const QString &section, const QString &key, bool value);

    /// Keeps the writes that follow in memory until EndUpdate, so a set of keys reaches the disk
    /// in one replacement of the file, all or nothing.
    void BeginUpdate();
    /// Writes what was kept and ends the update. Throws EIniFileException when it cannot; the
    /// file and this object then hold what they held before BeginUpdate.
    void EndUpdate();

    /// The shortest decimal form of a number with the locale's separator and no grouping.
    static QString FloatToText(double value);
    /// Parses a number written with the locale's separator; blanks around it are allowed.
    static bool TextToFloat(const QString &text, double &value);

private:
    struct Line {
        QString text;
        QByteArray raw; ///< the line's bytes in the file, written back as they were
    };
    QString Decode(const QByteArray &raw) const;
    Line MakeLine(const QString &text) const;
    int FindSection(const QString &section) const;          // index of the "[...]" line, or -1
    int FindKey(int sectionLine, const QString &key) const; // index of the key line, or -1
    int SectionEnd(int sectionLine) const;                  // one past its last non-blank line
    void Flush() const;

    QString path;
    std::vector<Line> lines;
    bool utf8 = false; ///< the file began with a UTF-8 byte-order mark: kept, and new lines in UTF-8
    bool updating = false;
    std::vector<Line> linesBeforeUpdate;
};
