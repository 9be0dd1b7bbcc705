// kv8cli's parameter and head message commands as a script runs them: the built program against
// an in-process simulator, with the KV8Ram.ini shipped beside it.

#include "CliSimTest.h"
#include "link/ScaleMemoryMap.h"
#include "platform/GbkText.h"
#include "settings/ParameterFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;
using S = TSelection;

class Kv8CliParamsTest : public CliSimTest {
protected:
    TCliRun Cli(const QStringList &command) const
    {
        return RunCliProcess(On(QStringList{"--retry-interval", "300"} + command));
    }
};

TEST_F(Kv8CliParamsTest, DownloadThenUploadRoundTripsTheEditorValues)
{
    // The settings set flags, selections, a communication mode, derived numbers and both text
    // fields, so the round trip covers several kinds of stored value at once.
    ParameterSettings sent;
    sent.SetFlag(0, 7, true);
    sent.SetFlag(8, 3, true);
    sent.SetSelection(S::Division, 3);
    sent.SetSelection(S::KeyboardType, 4);
    sent.ChooseCommunicationMode(16); // "P5"
    sent.SetNumber(TNumber::GravityCompensation, 100);
    // The derived values are filled in before writing, so sent already holds what the upload
    // builds back from the scale, and the final equality can hold.
    sent.DeriveGravityValues();
    sent.SetNumber(TNumber::LowBattery, 52);
    sent.DeriveVoltages();
    sent.MachineNumber = QStringLiteral("12345678");
    sent.HeadMessage = QStringLiteral("欢迎 Shop");
    ParameterFile::Write(Path("in.txt"), sent);

    const TCliRun download = Cli({"download-params", Path("in.txt")});
    ASSERT_EQ(download.ExitCode, 0) << download.ErrLines.join('\n').toStdString();
    EXPECT_EQ(download.Out, "Download Parameter OK!\n");
    // The machine number text 12345678 reaches the scale as four big-endian bytes, 0x00BC614E.
    EXPECT_EQ(sim->PeekBlock(Map::MachineNumber.Ram, Map::MachineNumber.Eeprom, 4),
              QByteArray::fromHex("00bc614e"));
    EXPECT_TRUE(QFile::exists(Path("config.ini")));

    QFile::remove(Path("config.ini")); // the values must come from the scale
    const TCliRun upload = Cli({"upload-params", Path("out.txt")});
    ASSERT_EQ(upload.ExitCode, 0) << upload.ErrLines.join('\n').toStdString();
    EXPECT_EQ(upload.Out, "Upload Parameter OK!\n");
    ParameterSettings back;
    ParameterFile::Read(Path("out.txt"), back);
    // The decimal sign mirrors Flag107 after an upload; "P5" leaves it clear, as the default.
    EXPECT_EQ(back, sent);
}

TEST_F(Kv8CliParamsTest, DownloadParamsRefusesWhatItCannotUse)
{
    QFile foreign(Path("foreign.txt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("[COMM]\r\nPort=3\r\n");
    foreign.close();
    const TCliRun run = Cli({"download-params", Path("foreign.txt")});
    // An ini file that is not a parameter file is refused with exit status 2, and the last error
    // line names that file.
    EXPECT_EQ(run.ExitCode, 2);
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_TRUE(run.ErrLines.last().contains(Path("foreign.txt")));

    // Default settings have head printing on but no text, and the download refuses that
    // combination.
    ParameterFile::Write(Path("nohead.txt"), ParameterSettings()); // printing on, no text
    const TCliRun nohead = Cli({"download-params", Path("nohead.txt")});
    EXPECT_EQ(nohead.ExitCode, 2);
    EXPECT_TRUE(nohead.ErrLines.last().contains(QStringLiteral("请设置头信息")));
    // Neither refusal sends a frame, because the file is checked before the port is used.
    EXPECT_TRUE(sim->Frames().empty());
}

TEST_F(Kv8CliParamsTest, HeadMessageRoundTripsAChineseText)
{
    const QString text = QStringLiteral("欢迎光临本店 Welcome");
    const TCliRun download = Cli({"download-head", text});
    ASSERT_EQ(download.ExitCode, 0) << download.ErrLines.join('\n').toStdString();
    EXPECT_EQ(download.Out, "Download Parameter OK!\n");
    // Only the first six characters are checked: each Chinese one takes two GBK bytes, so they
    // fill 12 bytes that start one past HeadMessageEeprom.
    EXPECT_EQ(sim->PeekBlock(Map::HeadMessageRam, Map::HeadMessageEeprom + 1, 12),
              GbkText::Encode(text.left(6)));

    const TCliRun upload = Cli({"upload-head"});
    ASSERT_EQ(upload.ExitCode, 0) << upload.ErrLines.join('\n').toStdString();
    // upload-head prints the print flag, 1 here, on one line and the text on the next.
    EXPECT_EQ(upload.Out, QStringLiteral("1\n") + text + u'\n');

    // With --no-print, empty text is accepted, and the upload then shows flag 0 and an empty line.
    ASSERT_EQ(Cli({"download-head", "--no-print", ""}).ExitCode, 0);
    EXPECT_EQ(Cli({"upload-head"}).Out, "0\n\n");
}

TEST_F(Kv8CliParamsTest, DownloadHeadRefusesTextTheScaleCannotHold)
{
    struct Case {
        QString text;
        const char *says;
    };
    // Sixteen Chinese characters make 32 GBK bytes and 31 letters make 31 bytes, both past what
    // fits; the snowman has no GBK code; empty text gets the message about a missing head text.
    for (const Case &c : {Case{QString(16, QChar(0x4E2D)), "32 bytes"}, Case{QString(31, u'a'), "31 bytes"},
                          Case{QStringLiteral("snow ☃"), "GBK"}, Case{QString(), "请设置头信息"}}) {
        const TCliRun run = Cli({"download-head", c.text});
        EXPECT_EQ(run.ExitCode, 2) << c.says;
        ASSERT_FALSE(run.ErrLines.isEmpty());
        EXPECT_TRUE(run.ErrLines.last().contains(QString::fromUtf8(c.says)))
            << run.ErrLines.last().toStdString();
    }
    // None of the refused texts reached the scale.
    EXPECT_TRUE(sim->Frames().empty());
    // Thirty bytes of whole characters fit.
    EXPECT_EQ(Cli({"download-head", QString(15, QChar(0x4E2D))}).ExitCode, 0);
}

TEST_F(Kv8CliParamsTest, SilentScaleEndsWithTheStepsErrorAndExitOne)
{
    // The simulator answers two frames and then goes silent, so the failure comes after the scale
    // has answered and is reported under the upload step's name, with exit status 1 and nothing on
    // stdout.
    sim->StopAnsweringAfter(2);
    const TCliRun run = Cli({"upload-head"});
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_TRUE(run.ErrLines.last().contains("Upload Parameter...Error!"))
        << run.ErrLines.last().toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
}

} // namespace
