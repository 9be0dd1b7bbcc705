// kv8cli on several scales in one run: one child process per port, prefixed progress, a summary.

#include "CliSimTest.h"
#include "link/ScaleMemoryMap.h"

#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace Map = ScaleMemoryMap;

// PLU 1 at 12.34 should reach each scale as 1234, 0x000004D2.
const QByteArray Prices = "plu,price,name,unit\n1,12.34,Tea,kg\n2,1,Cup,Pzs\n";

class Kv8CliManyPortsTest : public CliSimTest {
protected:
    void SetUp() override
    {
        CliSimTest::SetUp();
        AddScale();
        WriteFile("prices.csv", Prices);
    }

    QStringList Download(const QStringList &options) const
    {
        // The options go between --dir and the command, so each test chooses its ports and retry
        // interval.
        return QStringList{"--dir", dir.path()} + options + QStringList{"download-plu", Path("prices.csv")};
    }
    QByteArray PLU1(int scale) const
    {
        return sims[static_cast<std::size_t>(scale)]->PeekBlock(Map::PLU(1).Ram, Map::PLU(1).Eeprom, 4);
    }
    /// The summary line of a port: its words.
    static QStringList SummaryOf(const TCliRun &run, const QString &port)
    {
        // Takes the first stdout line that starts with the port and a space, split into words;
        // returns an empty list when there is no such line.
        for (const QString &line : run.OutLines)
            if (line.startsWith(port + u' '))
                return line.split(u' ', Qt::SkipEmptyParts);
        return {};
    }
};

TEST_F(Kv8CliManyPortsTest, EveryScaleIsUpdated)
{
    // Two --port options give two child processes, one per scale.
    const TCliRun run = RunCliProcess(Download({"--port", ports[0], "--port", ports[1]}));

    ASSERT_EQ(run.ExitCode, 0) << run.ErrLines.join('\n').toStdString();
    EXPECT_EQ(PLU1(0), QByteArray::fromHex("000004D2"));
    EXPECT_EQ(PLU1(1), QByteArray::fromHex("000004D2"));
    // The summary ends the output, one line per port in the order given.
    ASSERT_GE(run.OutLines.size(), 2);
    EXPECT_EQ(SummaryOf(run, ports[0]), QStringList({ports[0], "ok", "Download", "PLU", "OK!"}));
    EXPECT_EQ(SummaryOf(run, ports[1]), QStringList({ports[1], "ok", "Download", "PLU", "OK!"}));
    // The summary lines follow the order of the --port options.
    EXPECT_TRUE(run.OutLines.at(run.OutLines.size() - 2).startsWith(ports[0] + u' '));
    EXPECT_TRUE(run.OutLines.last().startsWith(ports[1] + u' '));
    // Every progress line names its port.
    ASSERT_FALSE(run.ErrLines.isEmpty());
    // Each stderr line carries a "port: " prefix, so output from the two children can be told
    // apart.
    for (const QString &line : run.ErrLines)
        EXPECT_TRUE(line.startsWith(ports[0] + ": ") || line.startsWith(ports[1] + ": "))
            << line.toStdString();
    EXPECT_TRUE(run.ErrLines.contains(ports[1] + ": Download PLU... 70/70"));
}

TEST_F(Kv8CliManyPortsTest, ASilentScaleFailsAloneAndIsNamed)
{
    // Scale 1 never answers. The 50 ms retry interval keeps the run short, and --ports takes the
    // ports as one comma-separated list.
    sims[1]->StopAnsweringAfter(0);

    const TCliRun run =
        RunCliProcess(Download({"--retry-interval", "50", "--ports", ports[0] + u',' + ports[1]}));

    // One failed port makes the exit status 1, while the other port still gets its prices and an
    // ok summary.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(PLU1(0), QByteArray::fromHex("000004D2"));
    EXPECT_EQ(SummaryOf(run, ports[0]), QStringList({ports[0], "ok", "Download", "PLU", "OK!"}));
    EXPECT_EQ(SummaryOf(run, ports[1]), QStringList({ports[1], "error", "Connect...Error!"}));
}

TEST_F(Kv8CliManyPortsTest, VerifyNamesTheScaleThatDiffers)
{
    QFile file(dir.filePath("prices.SLX"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The SLX file has a single line, so PLUs 2 to 70 are taken as 0.
    file.write("   12.34\tTea\tkg\r\n");
    file.close();
    const QStringList both{"--dir", dir.path(), "--port", ports[0], "--port", ports[1]};
    ASSERT_EQ(RunCliProcess(both + QStringList{"download-plu", dir.filePath("prices.SLX")}).ExitCode, 0);
    // After the download, PLU 1 on scale 1 is changed, so verify should find a difference only
    // there.
    sims[1]->PokeBlock(Map::PLU(1).Ram, Map::PLU(1).Eeprom, QByteArray::fromHex("00000001"));

    const TCliRun run = RunCliProcess(both + QStringList{"verify-plu", dir.filePath("prices.SLX")});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(SummaryOf(run, ports[0]), QStringList({ports[0], "ok", "Verify", "PLU", "OK!"}));
    const QStringList differs = SummaryOf(run, ports[1]);
    ASSERT_GE(differs.size(), 4);
    // The error summary names the first PLU that differs.
    EXPECT_EQ(differs.mid(0, 4), QStringList({ports[1], "error", "PLU", "1:"}));
}

TEST_F(Kv8CliManyPortsTest, CtrlCCancelsEveryScale)
{
    // No scale answers, and retry interval 0 sets no time limit per reply.
    for (auto &scale : sims)
        scale->StopAnsweringAfter(0);
    QProcess process;
    // With no time limit per reply only the cancel can end the waits.
    ASSERT_TRUE(StartCliProcess(process,
                                Download({"--retry-interval", "0", "--port", ports[0], "--port", ports[1]})));
    // Waits up to 1000 × 10 ms (10 s) until both scales have received a frame, so the SIGINT
    // arrives while both children are waiting.
    for (int i = 0; i < 1000 && (sims[0]->Frames().empty() || sims[1]->Frames().empty()); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(sims[0]->Frames().empty() || sims[1]->Frames().empty());
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);

    const TCliRun run = FinishCliProcess(process);

    EXPECT_EQ(run.ExitCode, 1);
    // Both ports report Cancelled, and the run exits with status 1.
    EXPECT_EQ(SummaryOf(run, ports[0]), QStringList({ports[0], "error", "Cancelled"}));
    EXPECT_EQ(SummaryOf(run, ports[1]), QStringList({ports[1], "error", "Cancelled"}));
}

TEST_F(Kv8CliManyPortsTest, RefusedPortLists)
{
    // The same port given twice is refused with exit status 2 and that single error line.
    const TCliRun twice = RunCliProcess(Download({"--port", ports[0], "--port", ports[0]}));
    EXPECT_EQ(twice.ExitCode, 2);
    EXPECT_EQ(twice.ErrLines, QStringList{"kv8cli: --port " + ports[0] + " is given twice"});

    // upload-plu writes one file, so it takes only one port; it is refused before either scale
    // gets a frame.
    const TCliRun upload = RunCliProcess(
        {"--dir", dir.path(), "--port", ports[0], "--port", ports[1], "upload-plu", dir.filePath("x.csv")});
    EXPECT_EQ(upload.ExitCode, 2);
    EXPECT_TRUE(upload.ErrLines.value(0).contains("upload-plu takes one port"));
    EXPECT_TRUE(sims[0]->Frames().empty());
}

} // namespace
