// kv8cli's parameter and head message commands as a script runs them: the built program against
// an in-process simulator, with the KV8Ram.ini shipped beside it.

#include "link/ScaleMemoryMap.h"
#include "platform/GbkText.h"
#include "settings/ParameterFile.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;
using S = TSelection;

constexpr int FinishTimeoutMs = 60000;

struct CliRun {
    int exitCode = -1;
    QString out;
    QStringList errLines;
};

class Kv8CliParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SimOptions options;
        options.PaceBaud = 0;
        sim = std::make_unique<ScaleSimulator>(options);
        port = sim->Start();
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    CliRun Cli(const QStringList &command)
    {
        QProcess process;
        process.setProgram(QStringLiteral(KV8_BINARY_DIR "/kv8cli"));
        process.setArguments(QStringList{"--dir", dir.path(), "--port", port, "--retry-interval", "300"} +
                             command);
        process.start();
        CliRun run;
        if (!process.waitForStarted() || !process.waitForFinished(FinishTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.errLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        return run;
    }

    QTemporaryDir dir;
    std::unique_ptr<ScaleSimulator> sim;
    QString port;
};

TEST_F(Kv8CliParamsTest, DownloadThenUploadRoundTripsTheEditorValues)
{
    ParameterSettings sent;
    sent.SetFlag(0, 7, true);
    sent.SetFlag(8, 3, true);
    sent.SetSelection(S::Division, 3);
    sent.SetSelection(S::KeyboardType, 4);
    sent.ChooseCommunicationMode(16); // "P5"
    sent.SetNumber(TNumber::GravityCompensation, 100);
    sent.DeriveGravityValues();
    sent.SetNumber(TNumber::LowBattery, 52);
    sent.DeriveVoltages();
    sent.MachineNumber = QStringLiteral("12345678");
    sent.HeadMessage = QStringLiteral("欢迎 Shop");
    ParameterFile::Write(Path("in.txt"), sent);

    const CliRun download = Cli({"download-params", Path("in.txt")});
    ASSERT_EQ(download.exitCode, 0) << download.errLines.join('\n').toStdString();
    EXPECT_EQ(download.out, "Download Parameter OK!\n");
    EXPECT_EQ(sim->PeekBlock(Map::MachineNumber.Ram, Map::MachineNumber.Eeprom, 4),
              QByteArray::fromHex("00bc614e"));
    EXPECT_TRUE(QFile::exists(Path("config.ini")));

    QFile::remove(Path("config.ini")); // the values must come from the scale
    const CliRun upload = Cli({"upload-params", Path("out.txt")});
    ASSERT_EQ(upload.exitCode, 0) << upload.errLines.join('\n').toStdString();
    EXPECT_EQ(upload.out, "Upload Parameter OK!\n");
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
    const CliRun run = Cli({"download-params", Path("foreign.txt")});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_FALSE(run.errLines.isEmpty());
    EXPECT_TRUE(run.errLines.last().contains(Path("foreign.txt")));

    ParameterFile::Write(Path("nohead.txt"), ParameterSettings()); // printing on, no text
    const CliRun nohead = Cli({"download-params", Path("nohead.txt")});
    EXPECT_EQ(nohead.exitCode, 2);
    EXPECT_TRUE(nohead.errLines.last().contains(QStringLiteral("请设置头信息")));
    EXPECT_TRUE(sim->Frames().empty());
}

TEST_F(Kv8CliParamsTest, HeadMessageRoundTripsAChineseText)
{
    const QString text = QStringLiteral("欢迎光临本店 Welcome");
    const CliRun download = Cli({"download-head", text});
    ASSERT_EQ(download.exitCode, 0) << download.errLines.join('\n').toStdString();
    EXPECT_EQ(download.out, "Download Parameter OK!\n");
    EXPECT_EQ(sim->PeekBlock(Map::HeadMessageRam, Map::HeadMessageEeprom + 1, 12),
              GbkText::Encode(text.left(6)));

    const CliRun upload = Cli({"upload-head"});
    ASSERT_EQ(upload.exitCode, 0) << upload.errLines.join('\n').toStdString();
    EXPECT_EQ(upload.out, QStringLiteral("1\n") + text + u'\n');

    ASSERT_EQ(Cli({"download-head", "--no-print", ""}).exitCode, 0);
    EXPECT_EQ(Cli({"upload-head"}).out, "0\n\n");
}

TEST_F(Kv8CliParamsTest, DownloadHeadRefusesTextTheScaleCannotHold)
{
    struct Case {
        QString text;
        const char *says;
    };
    for (const Case &c : {Case{QString(16, QChar(0x4E2D)), "32 bytes"}, Case{QString(31, u'a'), "31 bytes"},
                          Case{QStringLiteral("snow ☃"), "GBK"}, Case{QString(), "请设置头信息"}}) {
        const CliRun run = Cli({"download-head", c.text});
        EXPECT_EQ(run.exitCode, 2) << c.says;
        ASSERT_FALSE(run.errLines.isEmpty());
        EXPECT_TRUE(run.errLines.last().contains(QString::fromUtf8(c.says)))
            << run.errLines.last().toStdString();
    }
    EXPECT_TRUE(sim->Frames().empty());
    // Thirty bytes of whole characters fit.
    EXPECT_EQ(Cli({"download-head", QString(15, QChar(0x4E2D))}).exitCode, 0);
}

TEST_F(Kv8CliParamsTest, SilentScaleEndsWithTheStepsErrorAndExitOne)
{
    sim->StopAnsweringAfter(2);
    const CliRun run = Cli({"upload-head"});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.errLines.isEmpty());
    EXPECT_TRUE(run.errLines.last().contains("Upload Parameter...Error!"))
        << run.errLines.last().toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace
