// The backup file: its text, a round trip of every field (also bytes that are no GBK text), and
// a file with problems refused whole, each problem named.

#include "backup/ScaleBackupFile.h"
#include "platform/FileError.h"
#include "platform/GbkText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each value has a known text form below. 0xAA is 170, 0x23 is 35, and 0xAB is 171. PLU 1 is unit
// 0 with price 0x04E2 = 1250, which with two decimals reads "12.50 kg". PLU 3 is unit 9 with FF FF
// FF = 16777215, which reads "167772.15 9".
TScaleBackup Sample()
{
    TScaleBackup backup;
    backup.Identification = 0xAA;
    backup.Taken = QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9));
    backup.PriceDecimalByte = 0x23; // code 3: two decimals
    backup.PLUs[0] = {0, 0, 0x04, 0xE2};
    backup.PLUs[1] = {7, 0, 0, 5};
    backup.PLUs[2] = {9, 0xFF, 0xFF, 0xFF};
    backup.Parameters.Config(1) = 64;
    backup.Parameters.Config(16) = 255;
    backup.MachineNumber = -1;
    backup.HeadMessageFlag = 0xAB;
    backup.HeadMessage = GbkText::Encode(QStringLiteral(" 欢迎光临 "));
    return backup;
}

class ScaleBackupFileTest : public ::testing::Test {
protected:
    // Every test writes into the temporary folder, so an invalid folder stops the test at once.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path() const { return dir.filePath("backup.ini"); }
    void Write(const QString &text) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // UTF-8 after a byte-order mark reads too, and can hold what GBK cannot.
        file.write("\xEF\xBB\xBF" + text.toUtf8());
    }
    /// The problems reading text gives; empty when it reads.
    QStringList Problems(const QString &text) const
    {
        Write(text);
        try {
            ReadScaleBackupFile(Path());
        } catch (const EScaleBackupFileError &e) {
            return e.Problems();
        }
        return {};
    }

    QTemporaryDir dir;
};

TEST_F(ScaleBackupFileTest, TextIsReadableAndNamesNothingOfWhereItWasTaken)
{
    // The text uses CRLF line ends, so splitting on "\r\n" gives whole lines.
    const QStringList lines = ScaleBackupText(Sample()).split("\r\n");

    EXPECT_TRUE(lines.contains("[Scale]"));
    EXPECT_TRUE(lines.contains("Identification=170"));
    EXPECT_TRUE(lines.contains("Date=2026-03-01 08:05:09"));
    EXPECT_TRUE(lines.contains("PriceDecimalByte=35"));
    EXPECT_TRUE(lines.contains("PLU1=12.50 kg"));
    EXPECT_TRUE(lines.contains("PLU2=0.05 Pzs"));
    EXPECT_TRUE(lines.contains("PLU3=167772.15 9"));
    // PLU 70 was never set, so its zero image still gets a line as a kg price.
    EXPECT_TRUE(lines.contains("PLU70=0.00 kg"));
    EXPECT_TRUE(lines.contains("Config16=255"));
    EXPECT_TRUE(lines.contains("MachineNumber=-1"));
    EXPECT_TRUE(lines.contains("Flag=171"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Text=\" 欢迎光临 \"")));
    // The time stamp appears once, as Date; no other line records where or when the backup was
    // taken.
    EXPECT_EQ(lines.filter("Date=").size(), 1);
}

TEST_F(ScaleBackupFileTest, RoundTripKeepsEveryByte)
{
    TScaleBackup backup = Sample();
    // The heads are quotes, a tab, bytes GBK cannot decode, 30 bytes (the most the scale holds,
    // per the size error below), and an empty text.
    for (const QByteArray &head : {QByteArray("\"quoted\""), QByteArray("tab\there"),
                                   QByteArray("\x81\x20\xFF"), QByteArray(30, 'x'), QByteArray()}) {
        backup.HeadMessage = head;
        // Each head is combined with every price byte, so the number of decimals varies while the
        // PLU text is written and read back.
        for (std::uint8_t priceByte : {0x00, 0x09, 0x0F, 0x05}) { // 0, 1, 3 decimals and no mode
            backup.PriceDecimalByte = priceByte;
            WriteScaleBackupFile(Path(), backup);
            const TScaleBackup read = ReadScaleBackupFile(Path());
            EXPECT_TRUE(read.SameContent(backup)) << head.toHex().toStdString() << " " << int(priceByte);
            EXPECT_EQ(read.Taken, backup.Taken);
        }
    }
    // Bytes that are no text are kept in hexadecimal.
    backup.HeadMessage = "\x81\x20\xFF";
    EXPECT_TRUE(ScaleBackupText(backup).contains("\r\nBytes=81 20 FF\r\n"));
}

TEST_F(ScaleBackupFileTest, EveryProblemIsNamedAndNothingIsRead)
{
    const QString good = ScaleBackupText(Sample());
    // Each case replaces one line of the good text, or deletes it when to is empty. The read must
    // then give exactly one problem that starts with the expected text.
    struct Case {
        const char *from;
        const char *to;
        const char *problem;
    } cases[] = {
        {"Identification=170", "", "[Scale] Identification: missing"},
        {"PriceDecimalByte=35", "PriceDecimalByte=256",
         "[Scale] PriceDecimalByte: \"256\" is not a byte value 0 to 255"},
        {"PLU1=12.50 kg", "PLU1=12.505 kg", "[PLU] PLU1: price 12.505 has more than the 2 decimals"},
        {"PLU1=12.50 kg", "PLU1=167772.16 kg",
         "[PLU] PLU1: price 167772.16 does not fit the scale (at most 167772.15)"},
        {"PLU1=12.50 kg", "PLU1=-1 kg", "[PLU] PLU1: price \"-1\" is not a number"},
        {"PLU1=12.50 kg", "PLU1=12.50 lb", "[PLU] PLU1: unit \"lb\" is not kg, Pzs or a unit code 0 to 255"},
        {"PLU1=12.50 kg", "PLU1=12.50", "[PLU] PLU1: \"12.50\" is not a price and a unit"},
        {"PLU2=0.05 Pzs", "PLU2=0.05 Pzs\r\nPLU1=1.00 kg", "[PLU] PLU1: given 2 times"},
        {"Config3=0", "Config3=x", "[Parameters] Config3: \"x\" is not a byte value"},
        {"MachineNumber=-1", "MachineNumber=2147483648",
         "[Parameters] MachineNumber: \"2147483648\" is not a whole"},
        {"Flag=171", "Flag=", "[HeadMessage] Flag: \"\" is not a byte value"},
        {"Text=\" 欢迎光临 \"", "Text=欢迎光临欢迎光临欢迎光临欢迎光临",
         "[HeadMessage] Text: takes 32 bytes; the scale holds 30"},
        {"Text=\" 欢迎光临 \"", "Text=😀", "[HeadMessage] Text: has characters GBK cannot hold"},
        {"Text=\" 欢迎光临 \"", "Bytes=41 00 42", "[HeadMessage] Bytes: has a 00 byte"},
        {"Text=\" 欢迎光临 \"", "Bytes=4G", "[HeadMessage] Bytes: \"4G\" is not bytes in hexadecimal"},
        {"Text=\" 欢迎光临 \"", "Text=a\r\nBytes=41", "[HeadMessage] Text: given together with Bytes"},
        {"Text=\" 欢迎光临 \"", "", "[HeadMessage] Text: missing"},
    };
    for (const Case &c : cases) {
        QString text = good;
        ASSERT_TRUE(text.contains(QString::fromUtf8(c.from))) << c.from;
        const QStringList problems =
            Problems(text.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to)));
        ASSERT_EQ(problems.size(), 1) << c.to << ": " << problems.join(" | ").toStdString();
        EXPECT_TRUE(problems[0].startsWith(QString::fromUtf8(c.problem))) << problems[0].toStdString();
    }
    // Several problems are all named; an edited file with "," and fewer decimals still reads.
    EXPECT_EQ(Problems(good + "[PLU]\r\n").size(), 0);
    // Two independent bad values must both be reported, not just the first.
    EXPECT_EQ(Problems(QString(good).replace("Config1=64", "Config1=-1").replace("PLU3=", "PLU3=x")).size(),
              2);
    // A comma, a single decimal and an upper-case unit are all accepted.
    EXPECT_TRUE(Problems(QString(good).replace("PLU1=12.50 kg", "PLU1=12,5 KG")).isEmpty());
}

TEST_F(ScaleBackupFileTest, WhatIsNoBackupFileIsRefusedAtOnce)
{
    // A missing file, a directory and a FIFO are all refused with EInOutError, not with a list of
    // problems. The FIFO must be refused without the read blocking on it.
    EXPECT_THROW(ReadScaleBackupFile(dir.filePath("none.ini")), EInOutError);
    EXPECT_THROW(ReadScaleBackupFile(dir.path()), EInOutError);
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_THROW(ReadScaleBackupFile(fifo), EInOutError);
    EXPECT_EQ(Problems("").size(), 21); // every key but the PLUs, which need the price decimal byte
}

} // namespace
