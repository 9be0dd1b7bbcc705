// Parameter text files: the writer's keys and order, the reader's rules, the working file shared
// with the price options, and the refusals of "Open".

#include "platform/FileError.h"
#include "platform/GbkText.h"
#include "platform/IniFile.h"
#include "settings/ParameterFile.h"
#include "settings/ParameterPacking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using S = TSelection;
using N = TNumber;

// Each test gets its own temporary directory; the helpers write and read files in GBK with CRLF
// line ends, as the parameter files use.
class ParameterFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void.
    static QByteArray ReadBytes(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static void WriteText(const QString &path, const QString &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes the GBK bytes with no byte-order mark, as the reader is given them.
        file.write(GbkText::Encode(text));
    }

    static QStringList Lines(const QString &path)
    {
        QStringList lines = GbkText::Decode(ReadBytes(path)).split(QStringLiteral("\r\n"));
        // A file ending in CRLF splits into a last empty piece; dropping it makes lines match the
        // file's lines one to one.
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.pop_back();
        return lines;
    }

    QTemporaryDir dir;
};

TEST_F(ParameterFileTest, FreshFileFromTheDefaults)
{
    const QString path = Path("fresh.txt");
    ParameterFile::Write(path, ParameterSettings());
    const QStringList lines = Lines(path);
    ASSERT_GE(lines.size(), 4);
    // The defaults file starts with "[Default]" and the flags in order.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"[Default]", "Flag00=0", "Flag01=0", "Flag02=0"}));
    for (const char *line : {"分度值=E=1", "小数点=P", "背光时间=2", "低电报警值=33", "Config1=64",
                             "Config4=128", "Config12=33", "打印头信息=1", "头信息="})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    // Row by row: the flags, the 24 named values, the packed bytes, the head message.
    const int flags = static_cast<int>(ParameterFields::Flags().size());
    // The header, one line per flag, 24 named values, Config1 to Config16, and the two
    // head-message keys.
    ASSERT_EQ(lines.size(), 1 + flags + 24 + 16 + 2);
    EXPECT_EQ(lines.at(flags), "Flag157=0");
    EXPECT_EQ(lines.at(flags + 1), QStringLiteral("模式=台湾两模式"));
    // Named values start at flags + 1, so flags + 15 is the 15th and flags + 24 the 24th and last.
    EXPECT_EQ(lines.at(flags + 15), QStringLiteral("通讯模式=D0"));
    EXPECT_EQ(lines.at(flags + 24), QStringLiteral("机号="));
    EXPECT_EQ(lines.at(flags + 25), "Config1=64");
    // Config1 to Config16 follow at flags + 25 to flags + 40.
    EXPECT_EQ(lines.at(flags + 40), "Config16=0");
    EXPECT_EQ(lines.back(), QStringLiteral("头信息="));
    // The last line also ends in CRLF.
    EXPECT_TRUE(ReadBytes(path).endsWith("\r\n"));
}

TEST_F(ParameterFileTest, ChineseKeysAreWrittenInGbk)
{
    const QString path = Path("gbk.txt");
    ParameterFile::Write(path, ParameterSettings());
    const QByteArray bytes = ReadBytes(path);
    // 分度值 and 打印头信息 in code page 936.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("b7d6b6c8d6b5") + "=E=1\r\n"));
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("b4f2d3a1cdb7d0c5cfa2") + "=1\r\n"));
    EXPECT_FALSE(bytes.contains(QByteArray::fromHex("e58886"))); // no UTF-8
}

TEST_F(ParameterFileTest, WriteThenReadGivesTheSameValues)
{
    ParameterSettings s;
    s.SetFlag(5, 7, true);
    s.SetFlag(9, 2, true);
    s.ChooseCommunicationMode(14); // "P3"
    s.SetSelection(S::KeyboardType, 3);
    s.SetSelection(S::Division, 4);
    s.SetNumber(N::GravityCompensation, -17);
    // Gravity values are derived before writing so the written settings are complete before they
    // are compared with the reread ones.
    s.DeriveGravityValues();
    s.MachineNumber = QStringLiteral("12345678");
    s.HeadMessage = QStringLiteral("欢迎光临 shop");
    s.PrintHeadMessage = false;
    const QString path = Path("round.txt");
    ParameterFile::Write(path, s);
    ParameterSettings read;
    ParameterFile::Read(path, read);
    // The reread settings must compare equal to those written, including the GBK head message and
    // printing off.
    EXPECT_EQ(read, s);
}

TEST_F(ParameterFileTest, LowerCaseItemAloneSelectsItAndTheRestTakesDefaults)
{
    const QString path = Path("lower.txt");
    // The section header and one item, given in lower case, still select the item "E=5".
    WriteText(path, QStringLiteral("[Default]\r\n分度值=e=5\r\n"));
    ParameterSettings s;
    s.SetFlag(0, 3, true);
    s.SetSelection(S::KeyboardType, 2);
    s.SetNumber(N::BacklightTime, 99);
    ParameterFile::Read(path, s);
    EXPECT_EQ(s.SelectionText(S::Division), "E=5");
    // A missing selection key leaves the earlier choice, but the flag, the backlight number and
    // the print flag return to their defaults (off, 2, on).
    EXPECT_EQ(s.Selection(S::KeyboardType), 2); // missing key: unchanged
    EXPECT_FALSE(s.Flag(0, 3));
    EXPECT_EQ(s.Number(N::BacklightTime), 2);
    EXPECT_TRUE(s.PrintHeadMessage);
}

TEST_F(ParameterFileTest, ValuesAreTrimmedUnquotedAndCheckedAsTheyAreRead)
{
    const QString path = Path("values.txt");
    WriteText(path, QStringLiteral("[default]\r\n"
                                   "分度值=E=3\r\n"
                                   " 背光时间=12\r\n"
                                   "自动休眠时间=abc\r\n"
                                   "重力补偿值=900\r\n"
                                   "FLAG03= 1 \r\n"
                                   "Flag04=x\r\n"
                                   "机号=\"  77\"\r\n"
                                   "Config5=3\r\n"
                                   "通讯模式=P6\r\n"));
    ParameterSettings s;
    ParameterFile::Read(path, s);
    // "E=3" is not one of the items, so the selection becomes NoItem rather than keeping a value.
    EXPECT_EQ(s.Selection(S::Division), ParameterSettings::NoItem);
    // A blank before the key is trimmed, so " 背光时间" still matches.
    EXPECT_EQ(s.Number(N::BacklightTime), 12);
    EXPECT_EQ(s.Number(N::SleepTime), 5);
    // A text that is not a number falls to 5, and 900 is read as 256.
    EXPECT_EQ(s.Number(N::GravityCompensation), 256);
    // The flag key matches in upper case and its value is trimmed; "x" reads as off.
    EXPECT_TRUE(s.Flag(0, 3));
    EXPECT_FALSE(s.Flag(0, 4));
    // The quotes are removed but the blanks inside them are kept.
    EXPECT_EQ(s.MachineNumber, "  77");
    // Config5 and the communication mode key are not read: anti-wind and D0 stay.
    EXPECT_EQ(s.SelectionText(S::AntiWind), "0");
    EXPECT_EQ(s.SelectionText(S::CommunicationMode), "D0");
}

TEST_F(ParameterFileTest, SavingKeepsOtherKeysAndSections)
{
    const QString path = Path("config.ini");
    // A working file shared with the price options: its lower-case section, the price keys and
    // another section must survive a parameter save.
    WriteText(path, QStringLiteral("[default]\r\nPrice Max=999.99\r\nprice decimal=2\r\n背光时间=50\r\n"
                                   "[Other]\r\nKey=Value\r\n"));
    ParameterFile::Write(path, ParameterSettings());
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("default", "Price Max", ""), "999.99");
    EXPECT_EQ(ini.ReadString("default", "price decimal", ""), "2");
    EXPECT_EQ(ini.ReadString("Other", "Key", ""), "Value");
    EXPECT_EQ(ini.ReadInteger("default", QStringLiteral("背光时间"), 0), 2);
    const QStringList lines = Lines(path);
    EXPECT_EQ(lines.at(0), "[default]");
    EXPECT_EQ(lines.at(3), QStringLiteral("背光时间=2")); // replaced where it stood
    // The existing "[default]" header is kept as spelled; no second "[Default]" section is added.
    EXPECT_EQ(lines.count(QStringLiteral("[Default]")), 0);
}

// A folder in the way fails the write also for root, whom permissions do not stop.
TEST_F(ParameterFileTest, UnwritableFileRaisesUnableToWrite)
{
    const QString path = Path("config.ini");
    // A folder named config.ini stands where the file would go.
    ASSERT_TRUE(QDir(dir.path()).mkdir("config.ini"));
    try {
        ParameterFile::Write(path, ParameterSettings());
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException &e) {
        EXPECT_EQ(e.Text(), QStringLiteral("Unable to write to ") + path);
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
    // The folder is left as it was and nothing else is created beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"config.ini"});
}

TEST_F(ParameterFileTest, OpenRefusesUnreadableAndForeignFilesKeepingTheValues)
{
    WriteText(Path("foreign.ini"), QStringLiteral("[COMM]\r\nPort=2\r\n[Default]\r\nPrice Max=5\r\n"));
    ParameterSettings s;
    s.SetFlag(0, 3, true);
    const ParameterSettings before = s;
    // Refused are a missing file, a file holding a [COMM] section and only a price key, and an
    // empty name, which resolves to the directory itself.
    for (const char *name : {"missing.txt", "foreign.ini", ""}) {
        const QString path = Path(name);
        try {
            ParameterFile::Open(path, s);
            ADD_FAILURE() << name;
        } catch (const EParameterFileError &e) {
            EXPECT_TRUE(e.Text().contains(path)) << e.what();
        }
        // A refused Open leaves every value as it was before the call.
        EXPECT_EQ(s, before);
    }
    WriteText(Path("one.txt"), QStringLiteral("[Default]\r\nFlag04=1\r\n"));
    ParameterFile::Open(Path("one.txt"), s);
    // An accepted Open reads like Read: the flag set before and absent from the file returns to
    // off.
    EXPECT_FALSE(s.Flag(0, 3));
    EXPECT_TRUE(s.Flag(0, 4));
}

TEST_F(ParameterFileTest, UploadKeysLeaveTheOtherFlagsAndTheConfigBytesAlone)
{
    const QString path = Path("config.ini");
    ParameterSettings written;
    written.SetFlag(0, 0, true); // reserved: not an upload key
    ParameterFile::Write(path, written);
    // Config byte 5 is set to 3 separately, to check that uploading leaves it alone.
    ParameterFile::WriteConfigByte(path, 5, 3);

    ParameterSettings uploaded;
    // Packing the defaults and unpacking the changed bytes gives the settings an upload from the
    // scale would produce.
    ParameterBlock b = Pack(uploaded);
    b.Config(1) = 0x08; // Flag03, Hong Kong mode
    b.Config(11) = 0x80;
    Unpack(b, uploaded);
    uploaded.MachineNumber = QStringLiteral("-1");
    uploaded.HeadMessage = QStringLiteral("HEAD");
    ParameterFile::WriteUploadKeys(path, uploaded);

    const TIniFile ini(path);
    // Flag00 came only from the first write and is not an upload key, so it keeps its 1.
    EXPECT_EQ(ini.ReadString("Default", "Flag00", ""), "1");
    EXPECT_EQ(ini.ReadString("Default", "Flag03", ""), "1");
    EXPECT_EQ(ini.ReadString("Default", QStringLiteral("小数点符号"), ""), ".");
    // The mode text follows from the Flag03 bit set in Config(1).
    EXPECT_EQ(ini.ReadString("Default", QStringLiteral("模式"), ""), QStringLiteral("香港两模式"));
    EXPECT_EQ(ini.ReadString("Default", QStringLiteral("机号"), ""), "-1");
    EXPECT_EQ(ini.ReadString("Default", QStringLiteral("头信息"), ""), "HEAD");
    EXPECT_EQ(ini.ReadString("Default", "Config5", ""), "3");
    ParameterSettings reread;
    ParameterFile::Read(path, reread);
    EXPECT_EQ(reread.SelectionText(S::DecimalSign), ".");
    EXPECT_TRUE(reread.Flag(0, 0));
    // The communication mode key is not read back, so D0 remains.
    EXPECT_EQ(reread.SelectionText(S::CommunicationMode), "D0");
}

} // namespace
