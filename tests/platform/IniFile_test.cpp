/*
 * Checks TIniFile against files in temporary directories. The tests cover reading with defaults,
 * names compared without case or surrounding blanks, quoted values, and writes that change only
 * the target line while making line ends CR LF. They also cover batching through BeginUpdate and
 * EndUpdate, number text conversion, and failures that must leave both disk and memory unchanged.
 * GbkText's round trip is checked alongside. The helpers read and write whole files as raw bytes,
 * so expectations compare exact bytes.
 */
#include "platform/FileError.h"
#include "platform/GbkText.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // An unreadable file reads as empty, which matches none of the expected contents below.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT here ends only this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, MissingFileGivesDefaultsAndIsNotCreated)
{
    QTemporaryDir dir;
    QString path = dir.filePath("SLX.CFG");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("COMM", "Port", 2), 2);
    EXPECT_EQ(ini.ReadString("COMM", "Name", "x"), "x");
    // Reading alone does not create the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(IniFile, NamesCompareWithoutCaseOrBlanks)
{
    QTemporaryDir dir;
    QString path = dir.filePath("a.ini");
    WriteAll(path, "[ Default ]\r\n  Price Dot = 9 \r\nprice max=999999.9\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("default", "price dot", 3), 9);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("DEFAULT", "Price Max", 1), 999999.9);
    EXPECT_EQ(ini.ReadInteger("default", "missing", 7), 7);
    // 999999.9 has a fraction, so ReadInteger falls back to the default.
    EXPECT_EQ(ini.ReadInteger("default", "price max", 7), 7); // not an integer
}

TEST(IniFile, QuotesKeepBlanksAtTheEnds)
{
    QTemporaryDir dir;
    QString path = dir.filePath("a.LNG");
    WriteAll(path, "[String]\r\nRange=\"Entre 0 y \"\r\nA='x'\r\nB=\"x\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("String", "Range", ""), "Entre 0 y ");
    EXPECT_EQ(ini.ReadString("String", "A", ""), "x");
    EXPECT_EQ(ini.ReadString("String", "B", ""), "\"x"); // unmatched quote is text
}

TEST(IniFile, WriteReplacesInPlaceAppendsToSectionAndKeepsOtherLines)
{
    QTemporaryDir dir;
    QString path = dir.filePath("a.ini");
    WriteAll(path, "; comment\n[COMM]\nPort=2\n\n[Other]\nx=1\n");
    TIniFile ini(path);
    ini.WriteInteger("comm", "port", 5);
    ini.WriteInteger("COMM", "BaudRate", 2400);
    ini.WriteString("New", "k", "v");
    // The key takes the case it was written with. BaudRate lands after the section's last key and
    // before its blank line, the new section goes at the end, and every line end becomes CR LF.
    EXPECT_EQ(ReadAll(path),
              QByteArray("; comment\r\n[COMM]\r\nport=5\r\nBaudRate=2400\r\n\r\n[Other]\r\nx=1\r\n"
                         "[New]\r\nk=v\r\n"));
    EXPECT_EQ(TIniFile(path).ReadInteger("COMM", "Port", 0), 5);
}

TEST(IniFile, FloatsUseShortestForm)
{
    EXPECT_EQ(TIniFile::FloatToText(3), "3");
    EXPECT_EQ(TIniFile::FloatToText(99999.99), "99999.99");
    // No exponent, even with eight digits.
    EXPECT_EQ(TIniFile::FloatToText(20000000), "20000000");
}

TEST(IniFile, NonFiniteNumbersAreNotNumbers)
{
    double v = 1;
    EXPECT_FALSE(TIniFile::TextToFloat("nan", v));
    EXPECT_FALSE(TIniFile::TextToFloat("inf", v));
    // Surrounding blanks are accepted.
    EXPECT_TRUE(TIniFile::TextToFloat(" 12.5 ", v));
    EXPECT_DOUBLE_EQ(v, 12.5);
}

TEST(IniFile, UnwritableFileRaisesUnableToWrite)
{
    QTemporaryDir dir;
    // The folder does not exist, so no file can be created in it.
    QString path = dir.filePath("missing-folder/SLX.CFG");
    TIniFile ini(path);
    try {
        ini.WriteInteger("COMM", "Port", 5);
        FAIL() << "no error";
    } catch (const EIniFileException &e) {
        EXPECT_EQ(e.Text(), "Unable to write to " + path);
    }
    EXPECT_EQ(ini.ReadInteger("COMM", "Port", 2), 2); // memory not changed by the failed write
}

TEST(IniFile, UpdateReachesTheDiskOnlyWhenItEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteAll(path, "[default]\r\nPrice Max=1\r\n");
    TIniFile ini(path);
    ini.BeginUpdate();
    ini.WriteInteger("Default", "A", 1);
    ini.WriteInteger("Default", "Price Max", 2);
    EXPECT_EQ(ReadAll(path), "[default]\r\nPrice Max=1\r\n");
    EXPECT_EQ(ini.ReadInteger("default", "A", 0), 1);
    ini.EndUpdate();
    // The existing key keeps its line and spelling, and the new key follows it.
    EXPECT_EQ(ReadAll(path), "[default]\r\nPrice Max=2\r\nA=1\r\n");

    // A failed end leaves the disk and the memory as they were before the update.
    TIniFile blocked(dir.filePath("missing-folder/config.ini"));
    blocked.BeginUpdate();
    blocked.WriteInteger("Default", "A", 1);
    EXPECT_THROW(blocked.EndUpdate(), EIniFileException);
    // ValueExists false shows that memory was rolled back too.
    EXPECT_FALSE(blocked.ValueExists("Default", "A"));
}

TEST(GbkText, RoundTripsChineseAndAcceptsUtf8Bom)
{
    QString text = QString::fromUtf8("重量\t单重\t数量");
    QByteArray gbk = GbkText::Encode(text);
    EXPECT_EQ(gbk, QByteArray("\xD6\xD8\xC1\xBF\t\xB5\xA5\xD6\xD8\t\xCA\xFD\xC1\xBF"));
    EXPECT_EQ(GbkText::Decode(gbk), text);
    // A leading UTF-8 byte-order mark is dropped on decode.
    EXPECT_EQ(GbkText::Decode("\xEF\xBB\xBF" + text.toUtf8()), text);
}

TEST(IniFile, WritingOneKeyKeepsEveryOtherLineByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    // 0x80 and 0xFF 0xFF are no GBK; a decode and encode would have made them "?".
    const QByteArray other = "[default]\r\nname=\x80\xff\xff tea\r\n; \xd6\xd0 comment\r\nPrice Dot=3\r\n";
    WriteAll(path, other);
    TIniFile ini(path);
    ini.WriteInteger("default", "Price Dot", 11);
    // Only the changed line differs.
    EXPECT_EQ(ReadAll(path), QByteArray(other).replace("Price Dot=3", "Price Dot=11"));

    // A file that began with a byte-order mark keeps it, and a new line is UTF-8 like the rest.
    WriteAll(path, "\xEF\xBB\xBF[a]\r\nx=\xC3\xA9\r\n");
    TIniFile utf8(path);
    utf8.WriteString("a", "y", QStringLiteral("\u00e9"));
    // The new value is written as the same UTF-8 bytes that x's value already uses.
    EXPECT_EQ(ReadAll(path), QByteArray("\xEF\xBB\xBF[a]\r\nx=\xC3\xA9\r\ny=\xC3\xA9\r\n"));
}

TEST(IniFile, AFileThatIsNoRegularFileReadsAsEmptyAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("lang.LNG");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const TIniFile ini(fifo); // would block for ever waiting for a writer
    EXPECT_EQ(ini.ReadString("String", "Connect", "default"), "default");
}

TEST(IniFile, AReadOnlyFileIsNotReplacedThroughTheRename)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SLX.CFG");
    WriteAll(path, "[COMM]\r\nPort=2\r\n");
    // Owner and group may read the file but not write it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    TIniFile ini(path);
    // Replacing through a temporary file and a rename needs write access only to the directory,
    // which stays writable, so the refusal must come from the file's own permissions.
    EXPECT_THROW(ini.WriteInteger("COMM", "Port", 3), EIniFileException);
    EXPECT_EQ(ReadAll(path), QByteArray("[COMM]\r\nPort=2\r\n"));
    // Memory keeps 2 after the failed write.
    EXPECT_EQ(ini.ReadInteger("COMM", "Port", 0), 2);
}
