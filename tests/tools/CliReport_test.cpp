// kv8cli sale-report and poll against an in-process simulator, as a script runs them.

#include "CliRun.h"
#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

class CliReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SimOptions options;
        options.PaceBaud = 0;
        options.SaleBlock = ScaleSimulator::SaleBlockBytes(12345, 1234, 1000);
        sim = std::make_unique<ScaleSimulator>(options);
        port = sim->Start();
    }

    TCliResult Cli(const QStringList &command)
    {
        return RunKv8Cli(QStringList{"--dir", dir.path(), "--port", port, "--retry-interval", "100"} +
                         command);
    }

    QString DayFile() const
    {
        return dir.filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + ".TXT");
    }

    QTemporaryDir dir;
    std::unique_ptr<ScaleSimulator> sim;
    QString port;
};

TEST_F(CliReportTest, SaleReportPrintsOneLineAndAppendsItToTheDayFile)
{
    const TCliResult first = Cli({"sale-report"});
    sim->Poke(Map::WeighingUnit.Ram, Map::WeighingUnit.Eeprom, 3);
    const TCliResult second = Cli({"sale-report"});

    ASSERT_EQ(first.ExitCode, 0) << first.ErrLines.join(u'\n').toStdString();
    ASSERT_EQ(second.ExitCode, 0);
    EXPECT_EQ(first.Out, "12.34\t1.000kg\t123.45\n");
    EXPECT_EQ(second.Out, "12.34\t1000g\t123.45\n");
    QFile file(DayFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "12.34\t1.000kg\t123.45\r\n12.34\t1000g\t123.45\r\n");
    EXPECT_TRUE(QFile::exists(dir.filePath("DEBUG.LOG")));
}

TEST_F(CliReportTest, SaleReportAdoptsTheScalesCodeIntoConfigIni)
{
    sim->Poke(Map::PriceDecimalByteForSaleReport.Ram, Map::PriceDecimalByteForSaleReport.Eeprom, 0x00);

    const TCliResult run = Cli({"sale-report"});

    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "1234\t1.000kg\t12345\n");
    QFile config(dir.filePath("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("price decimal=0"));
}

TEST_F(CliReportTest, ASilentScaleExitsWithOneAndTheStepsText)
{
    sim->StopAnsweringAfter(3); // the sale block is never answered

    const TCliResult run = Cli({"sale-report"});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_TRUE(run.ErrLines.last().contains("Sale report...Error!")) << run.ErrLines.last().toStdString();
    EXPECT_FALSE(QFile::exists(DayFile()));
}

TEST_F(CliReportTest, ADayFileThatCannotBeWrittenIsNamedAfterTheLineIsPrinted)
{
    ASSERT_TRUE(QDir().mkdir(DayFile()));

    const TCliResult run = Cli({"sale-report"});

    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "12.34\t1.000kg\t123.45\n");
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_EQ(run.ErrLines.last(), "kv8cli: " + DayFile() + ": File access denied");
}

TEST_F(CliReportTest, PollPrintsTheReadingOrTheState)
{
    sim->SetLiveFrame(ScaleSimulator::ReadingText(-1250, 1240, 1550));
    const TCliResult reading = Cli({"poll"});
    sim->SetLiveFrame(ScaleSimulator::StateText('I'));
    const TCliResult state = Cli({"poll"});

    EXPECT_EQ(reading.ExitCode, 0);
    EXPECT_EQ(reading.Out, "-1.250kg;12.40;15.50\n");
    EXPECT_EQ(state.ExitCode, 0);
    EXPECT_EQ(state.Out, "scale indication is unstable\n");
}

TEST_F(CliReportTest, PollErrors)
{
    SimFaults faults;
    faults.ShortLiveFrame = true;
    sim->SetFaults(faults);
    const TCliResult shortFrame = Cli({"poll"});
    sim->StopAnsweringAfter(0);
    const TCliResult silent = Cli({"poll"});

    EXPECT_EQ(shortFrame.ExitCode, 1);
    ASSERT_FALSE(shortFrame.ErrLines.isEmpty());
    EXPECT_TRUE(shortFrame.ErrLines.last().contains("Protocol...Error!"));
    EXPECT_EQ(silent.ExitCode, 1);
    ASSERT_FALSE(silent.ErrLines.isEmpty());
    EXPECT_TRUE(silent.ErrLines.last().contains("Connect...Error!"));
    EXPECT_TRUE(silent.Out.isEmpty());
}

} // namespace
