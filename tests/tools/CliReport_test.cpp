// kv8cli sale-report and poll against an in-process simulator, as a script runs them.

#include "CliSimTest.h"
#include "link/ScaleMemoryMap.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

class CliReportTest : public CliSimTest {
protected:
    SimOptions Options() const override
    {
        SimOptions options = CliSimTest::Options();
        // Holds the values 12345, 1234 and 1000, which sale-report prints as 123.45, 12.34 and
        // 1.000kg with the default settings.
        options.SaleBlock = ScaleSimulator::SaleBlockBytes(12345, 1234, 1000);
        return options;
    }

    TCliRun Cli(const QStringList &command) const
    {
        // Sets the retry interval option to 100, and On puts the folder and port options in front
        // of the command.
        return RunCliProcess(On(QStringList{"--retry-interval", "100"} + command));
    }

    QString DayFile() const
    {
        // The file name is the test's current date as yyyyMMdd followed by .TXT, inside the
        // scratch folder.
        return dir.filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + ".TXT");
    }
};

TEST_F(CliReportTest, SaleReportPrintsOneLineAndAppendsItToTheDayFile)
{
    const TCliRun first = Cli({"sale-report"});
    // Setting the weighing unit byte to 3 at its RAM and EEPROM location makes the second run show
    // the same weight as 1000g instead of 1.000kg.
    sim->Poke(Map::WeighingUnit.Ram, Map::WeighingUnit.Eeprom, 3);
    const TCliRun second = Cli({"sale-report"});

    ASSERT_EQ(first.ExitCode, 0) << first.ErrLines.join(u'\n').toStdString();
    ASSERT_EQ(second.ExitCode, 0);
    EXPECT_EQ(first.Out, "12.34\t1.000kg\t123.45\n");
    EXPECT_EQ(second.Out, "12.34\t1000g\t123.45\n");
    QFile file(DayFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The day file keeps both runs in order with CR LF line ends, while standard output ends each
    // line with LF only.
    EXPECT_EQ(file.readAll(), "12.34\t1.000kg\t123.45\r\n12.34\t1000g\t123.45\r\n");
    EXPECT_TRUE(QFile::exists(dir.filePath("DEBUG.LOG")));
}

TEST_F(CliReportTest, SaleReportAdoptsTheScalesCodeIntoConfigIni)
{
    // With a price decimal byte of 0 the prices print without decimals, and kv8cli records that
    // setting in config.ini.
    sim->Poke(Map::PriceDecimalByteForSaleReport.Ram, Map::PriceDecimalByteForSaleReport.Eeprom, 0x00);

    const TCliRun run = Cli({"sale-report"});

    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "1234\t1.000kg\t12345\n");
    QFile config(dir.filePath("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("price decimal=0"));
}

TEST_F(CliReportTest, ASilentScaleExitsWithOneAndTheStepsText)
{
    sim->StopAnsweringAfter(3); // the sale block is never answered

    const TCliRun run = Cli({"sale-report"});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_TRUE(run.ErrLines.last().contains("Sale report...Error!")) << run.ErrLines.last().toStdString();
    EXPECT_FALSE(QFile::exists(DayFile()));
}

TEST_F(CliReportTest, ADayFileThatCannotBeWrittenIsNamedAfterTheLineIsPrinted)
{
    // A folder in the day file's place makes the append fail, yet the line is still printed and
    // the exit code is 2.
    ASSERT_TRUE(QDir().mkdir(DayFile()));

    const TCliRun run = Cli({"sale-report"});

    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "12.34\t1.000kg\t123.45\n");
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_EQ(run.ErrLines.last(), "kv8cli: " + DayFile() + ": File access denied");
}

TEST_F(CliReportTest, PollPrintsTheReadingOrTheState)
{
    // The reading -1250, 1240, 1550 prints as -1.250kg;12.40;15.50, while a state frame prints a
    // sentence instead.
    sim->SetLiveFrame(ScaleSimulator::ReadingText(-1250, 1240, 1550));
    const TCliRun reading = Cli({"poll"});
    sim->SetLiveFrame(ScaleSimulator::StateText('I'));
    const TCliRun state = Cli({"poll"});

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
    const TCliRun shortFrame = Cli({"poll"});
    // A scale that answers no frame fails at the connect step, while a short live frame fails at
    // the protocol step.
    sim->StopAnsweringAfter(0);
    const TCliRun silent = Cli({"poll"});

    EXPECT_EQ(shortFrame.ExitCode, 1);
    ASSERT_FALSE(shortFrame.ErrLines.isEmpty());
    EXPECT_TRUE(shortFrame.ErrLines.last().contains("Protocol...Error!"));
    EXPECT_EQ(silent.ExitCode, 1);
    ASSERT_FALSE(silent.ErrLines.isEmpty());
    EXPECT_TRUE(silent.ErrLines.last().contains("Connect...Error!"));
    EXPECT_TRUE(silent.Out.isEmpty());
}

} // namespace
