// kv8cli as a script runs it: the built program against an in-process simulator.

#include "CliSimTest.h"
#include "link/ScaleMemoryMap.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace Map = ScaleMemoryMap;

using Kv8CliTest = CliSimTest;

/// Price and unit of each line of a PLU file.
QStringList PricesAndUnits(const QString &path)
{
    // A file that cannot be opened gives an empty list, which then fails the size and equality
    // checks.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    // Lines are split on '\n' and trimmed, which removes "\r" and the padding before a price. Only
    // lines with three tab fields count, and the name is dropped, so comparisons ignore names.
    // Example: "    1.50\tTea\tkg\r\n" gives "1.50 kg".
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() == 3)
            result << QString::fromLatin1(fields[0].trimmed() + ' ' + fields[2].trimmed());
    }
    return result;
}

TEST_F(Kv8CliTest, DownloadThenUploadGivesBackThePricesAndUnits)
{
    QByteArray text;
    // There is one line per PLU from 1 to PLUCount. The price is n × 1.25, padded to width 8 with
    // two decimals; multiples of 3 are Pzs and the rest kg. PLU 3 gives "    3.75\tItem 3\tPzs".
    for (int n = 1; n <= Map::PLUCount; ++n)
        text += QStringLiteral("%1\tItem %2\t%3\r\n")
                    .arg(n * 1.25, 8, 'f', 2)
                    .arg(n)
                    .arg(n % 3 ? "kg" : "Pzs")
                    .toLatin1();
    WriteFile("in.SLX", text);

    const TCliRun download = RunCliProcess(On({"download-plu", Path("in.SLX")}));
    ASSERT_EQ(download.ExitCode, 0) << download.ErrLines.join('\n').toStdString();
    EXPECT_EQ(download.Out, "Download PLU OK!\n");
    // 3.75 becomes 375 (0x0177), and Pzs puts 07 in the first byte.
    EXPECT_EQ(sim->PeekBlock(Map::PLU(3).Ram, Map::PLU(3).Eeprom, 4), QByteArray::fromHex("07000177"));
    // A successful download also writes DEBUG.LOG into the folder.
    EXPECT_TRUE(QFile::exists(Path("DEBUG.LOG")));

    const TCliRun upload = RunCliProcess(On({"upload-plu", Path("out.SLX")}));
    ASSERT_EQ(upload.ExitCode, 0) << upload.ErrLines.join('\n').toStdString();
    EXPECT_EQ(upload.Out, "Upload PLU OK!\n");
    const QStringList sent = PricesAndUnits(Path("in.SLX"));
    ASSERT_EQ(sent.size(), Map::PLUCount);
    // Prices and units come back line for line in the same order.
    EXPECT_EQ(PricesAndUnits(Path("out.SLX")), sent);
    EXPECT_TRUE(QFile::exists(Path("config.ini"))); // the scale's mode, adopted
}

TEST_F(Kv8CliTest, NoisyLineGivesBackExactlyTheFileOrAnError)
{
    // As "kv8sim --noise 4 --reject 4 --baud 9600": before the fix about a dozen PLUs kept their
    // old prices while the download said OK.
    QByteArray text;
    // Prices are n × 3.75, with odd PLUs in kg and even ones in Pzs, so neighbouring PLUs differ
    // in both price and unit.
    for (int n = 1; n <= Map::PLUCount; ++n)
        text += QStringLiteral("%1\tItem %2\t%3\r\n")
                    .arg(n * 3.75, 8, 'f', 2)
                    .arg(n)
                    .arg(n % 2 ? "kg" : "Pzs")
                    .toLatin1();
    WriteFile("in.SLX", text);
    // The simulator is paced at 9600 baud with NoiseEvery and RejectEvery set to 4; the download
    // must still end with every PLU holding its file value.
    sim->SetPaceBaud(9600);
    SimFaults faults;
    faults.NoiseEvery = 4;
    faults.RejectEvery = 4;
    sim->SetFaults(faults);

    const TCliRun download = RunCliProcess(On({"--retry-interval", "300", "download-plu", Path("in.SLX")}));
    ASSERT_EQ(download.ExitCode, 0) << download.ErrLines.join('\n').toStdString();

    // For the upload, rejects stop and MisaddressEvery is set to 5; the list read back must still
    // equal the file.
    faults.RejectEvery = 0;
    faults.MisaddressEvery = 5;
    sim->SetFaults(faults);
    const TCliRun upload = RunCliProcess(On({"--retry-interval", "300", "upload-plu", Path("out.SLX")}));
    ASSERT_EQ(upload.ExitCode, 0) << upload.ErrLines.join('\n').toStdString();
    EXPECT_EQ(PricesAndUnits(Path("out.SLX")), PricesAndUnits(Path("in.SLX")));

    // With faults cleared, verify exits 0 only when the scale holds exactly the file, so any PLU
    // that kept an old price while the download said OK would show here.
    sim->SetFaults({});
    const TCliRun verify = RunCliProcess(On({"verify-plu", Path("in.SLX")}));
    EXPECT_EQ(verify.ExitCode, 0) << verify.Out.toStdString();
}

TEST_F(Kv8CliTest, ALogThatCannotBeWrittenIsAWarningBeforeTheTransfersOwnMessage)
{
    // A folder named DEBUG.LOG stops the log from being opened as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("DEBUG.LOG"));

    const TCliRun run = RunCliProcess(On({"upload-plu", Path("out.SLX")}));

    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "Upload PLU OK!\n");
    ASSERT_FALSE(run.ErrLines.isEmpty());
    // After a successful transfer, the log warning is the last stderr line, and the transfer still
    // exits 0 with a full list.
    EXPECT_TRUE(run.ErrLines.last().startsWith("kv8cli: warning: ")) << run.ErrLines.last().toStdString();
    EXPECT_TRUE(run.ErrLines.last().contains("DEBUG.LOG"));
    EXPECT_EQ(PricesAndUnits(Path("out.SLX")).size(), Map::PLUCount);

    // A failed transfer keeps its own message last, and its exit status.
    WriteFile("in.SLX", "1.00\tTea\tkg\r\n");
    // With a silent scale the download fails; the warning moves to second last and the connect
    // error stays last, with exit status 1.
    sim->StopAnsweringAfter(0);
    const TCliRun failed = RunCliProcess(On({"--retry-interval", "50", "download-plu", Path("in.SLX")}));
    EXPECT_EQ(failed.ExitCode, 1);
    ASSERT_GE(failed.ErrLines.size(), 2);
    EXPECT_TRUE(failed.ErrLines.at(failed.ErrLines.size() - 2).startsWith("kv8cli: warning: "));
    EXPECT_EQ(failed.ErrLines.last(), "Connect...Error!");
}

TEST_F(Kv8CliTest, VerifyListsEveryDifferenceAndExitsOneWhenAny)
{
    // Only two PLUs are given, so PLU 70 and the others count as 0.00 kg on the file's side.
    WriteFile("in.SLX", "    1.50\tTea\tkg\r\n    2.00\tCake\tPzs\r\n");
    ASSERT_EQ(RunCliProcess(On({"download-plu", Path("in.SLX")})).ExitCode, 0);

    const TCliRun same = RunCliProcess(On({"verify-plu", Path("in.SLX")}));
    EXPECT_EQ(same.ExitCode, 0) << same.ErrLines.join('\n').toStdString();
    // When nothing differs, the exit status is 0 and stdout is empty.
    EXPECT_EQ(same.Out, "");

    // PLU 2 becomes 200 (0x00C8) with a zero first byte, so 2.00 kg against the file's Pzs; PLU 70
    // becomes 0.01 kg; the price decimal code becomes 0x0B, which is 11.
    sim->PokeBlock(Map::PLU(2).Ram, Map::PLU(2).Eeprom, QByteArray::fromHex("000000c8"));
    sim->PokeBlock(Map::PLU(70).Ram, Map::PLU(70).Eeprom, QByteArray::fromHex("00000001"));
    sim->Poke(Map::PriceDecimalRam, Map::PriceDecimalEeprom, 0x0B);
    const TCliRun differs = RunCliProcess(On({"verify-plu", Path("in.SLX")}));
    EXPECT_EQ(differs.ExitCode, 1);
    // Each difference is one stdout line: the decimal code first, then the PLUs in order.
    EXPECT_EQ(differs.Out, "Price decimal code: 3 in the file, 11 in the scale\n"
                           "PLU 2: 2.00 Pzs in the file, 2.00 kg in the scale\n"
                           "PLU 70: 0.00 kg in the file, 0.01 kg in the scale\n");
}

TEST_F(Kv8CliTest, DownloadOfAShortFileNotesHowManyLinesItHad)
{
    // The price uses a decimal comma: 1,25 becomes 125, 0x7D.
    WriteFile("in.SLX", "1,25\tTea\tkg\r\n");

    const TCliRun run = RunCliProcess(On({"download-plu", Path("in.SLX")}));

    EXPECT_EQ(run.ExitCode, 0);
    // The note goes to stderr and the download still succeeds, with PLUs 2 to 70 set to 0.
    EXPECT_TRUE(run.ErrLines.join('\n').contains("has 1 PLU lines; PLUs 2 to 70 are taken as 0"));
    EXPECT_EQ(sim->PeekBlock(Map::PLU(1).Ram, Map::PLU(1).Eeprom, 4), QByteArray::fromHex("0000007d"));
}

TEST_F(Kv8CliTest, PortThatGoesAwayEndsAWaitWithoutTimeLimit)
{
    WriteFile("in.SLX", "1.00\tTea\tkg\r\n");
    sim->StopAnsweringAfter(0);
    QProcess process;
    // Retry interval 0 sets no limit per reply, so only the port disappearing can end the wait.
    ASSERT_TRUE(StartCliProcess(process, On({"--retry-interval", "0", "download-plu", Path("in.SLX")})));
    // Waits up to 500 × 10 ms for the first frame, so Stop comes while the program waits for an
    // answer.
    for (int i = 0; i < 500 && sim->Frames().empty(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(sim->Frames().empty());
    // Stopping the simulator removes the port, and the wait must end with the connect error and
    // exit status 1.
    sim->Stop();

    const TCliRun run = FinishCliProcess(process);

    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_EQ(run.ErrLines.last(), "Connect...Error!");
}

TEST_F(Kv8CliTest, SilentScaleExitsWithTheConnectErrorLast)
{
    WriteFile("in.SLX", "1.00\tTea\tkg\r\n");
    sim->StopAnsweringAfter(0);

    // The 50 ms retry interval keeps the run short; a scale that never answers ends at the connect
    // step, with nothing on stdout.
    const TCliRun run = RunCliProcess(On({"--retry-interval", "50", "download-plu", Path("in.SLX")}));

    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_EQ(run.ErrLines.last(), "Connect...Error!");
    EXPECT_TRUE(run.Out.isEmpty());
}

TEST_F(Kv8CliTest, CtrlCCancelsTheExchange)
{
    sim->StopAnsweringAfter(0);
    QProcess process;
    // With no time limit per reply only the cancel can end the wait.
    ASSERT_TRUE(StartCliProcess(process, On({"--retry-interval", "0", "upload-plu", Path("out.SLX")})));
    // Waits for the first frame so the SIGINT arrives during the exchange rather than before it.
    for (int i = 0; i < 500 && sim->Frames().empty(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(sim->Frames().empty());
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);

    const TCliRun run = FinishCliProcess(process);

    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_EQ(run.ErrLines.last(), "Cancelled");
    // A cancelled upload leaves no output file behind.
    EXPECT_FALSE(QFile::exists(Path("out.SLX")));
}

// One row for either parameterised suite below; message is matched as a substring, not as the
// whole line.
struct UsageCase {
    QStringList arguments; // "DIR" stands for the scratch folder, "PORT" for the simulator
    int exitCode;
    const char *message; // part of the last line on stderr (or of stdout for --help)
};

// Lets gtest show a case by its arguments joined with spaces, or as "no arguments" for an empty
// list.
void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << (c.arguments.isEmpty() ? std::string("no arguments") : c.arguments.join(' ').toStdString());
}

class Kv8CliUsageTest : public Kv8CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Kv8CliUsageTest, RefusesWithAClearMessage)
{
    QStringList arguments = GetParam().arguments;
    // The placeholders are replaced in every argument, so a case can name files inside the scratch
    // folder and the simulator's port.
    for (QString &argument : arguments)
        argument.replace("DIR", dir.path()).replace("PORT", port);

    const TCliRun run = RunCliProcess(arguments);

    EXPECT_EQ(run.ExitCode, GetParam().exitCode);
    // A run that exits 0 (only --help here) is checked on stdout; any other is checked on its
    // whole stderr.
    const QString shown = run.ExitCode == 0 ? run.Out : run.ErrLines.join('\n');
    EXPECT_TRUE(shown.contains(GetParam().message)) << shown.toStdString();
    // Every usage refusal happens before a frame reaches the simulator.
    EXPECT_TRUE(sim->Frames().empty());
}

class Kv8CliRefusalTest : public Kv8CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Kv8CliRefusalTest, RefusesAFileOrSettingsItCannotSendAsMeant)
{
    // arguments[0] is the file's text, [1] config.ini's text; the rest as in the usage cases.
    const QStringList texts = GetParam().arguments;
    // The file is written as Latin-1; an empty second text means no config.ini is written.
    WriteFile("in.SLX", texts.at(0).toLatin1());
    if (!texts.at(1).isEmpty())
        WriteFile("config.ini", texts.at(1).toLatin1());

    const TCliRun run = RunCliProcess(On({"download-plu", Path("in.SLX")}));

    EXPECT_EQ(run.ExitCode, GetParam().exitCode);
    ASSERT_FALSE(run.ErrLines.isEmpty());
    EXPECT_TRUE(run.ErrLines.last().contains(GetParam().message)) << run.ErrLines.last().toStdString();
    EXPECT_TRUE(sim->Frames().empty());
}

// Cases: an empty file, a line with no TAB, prices that are not numbers, a price over 99999.99,
// and price decimal settings from config.ini under two different keys.
INSTANTIATE_TEST_SUITE_P(
    Files, Kv8CliRefusalTest,
    ::testing::Values(
        UsageCase{{"", ""}, 2, "in.SLX: no PLU lines"},
        UsageCase{{"1.00\tTea\tkg\r\n5\r\n", ""}, 2, "in.SLX: line 2: no TAB after the price"},
        UsageCase{{"1.00\tTea\tkg\r\nabc\tCake\tkg\r\n", ""}, 2, "line 2: price \"abc\" is not a number"},
        UsageCase{{"1.00\tTea\tkg\r\n\tCake\tkg\r\n", ""}, 2, "line 2: price \"\" is not a number"},
        UsageCase{{"100000\tTea\tkg\r\n", ""}, 2, "line 1: price 100000 is above \"Price Max\" 99999.99"},
        UsageCase{{"1\tTea\tkg\r\n", "[default]\r\nprice decimal=4\r\n"}, 2, "\"price decimal\" 4"},
        UsageCase{{"1\tTea\tkg\r\n", "[default]\r\nPrice Dot=19\r\n"},
                  2,
                  "\"Price Dot\" 19 is not a price decimal code (0, 9, 11, 3, 15, 7)"}));

// Only --help exits 0. Baud 1200 and port COM12 are refused, /dev/null cannot be used as a PLU
// file, and a port path that does not exist is refused with 2.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Kv8CliUsageTest,
    ::testing::Values(UsageCase{{"--help"}, 0, "Usage: kv8cli"}, UsageCase{{}, 2, "no command given"},
                      UsageCase{{"--dir", "DIR", "frobnicate", "x.SLX"}, 2, "unknown command frobnicate"},
                      UsageCase{{"--dir", "DIR", "download-plu"}, 2, "download-plu takes one file name"},
                      UsageCase{{"--baud", "1200", "download-plu", "x.SLX"}, 2, "--baud: 1200"},
                      UsageCase{{"--port", "COM12", "download-plu", "x.SLX"}, 2, "--port: COM12"},
                      UsageCase{{"--dir"}, 2, "--dir needs a value"},
                      UsageCase{{"--dir", "DIR/none", "download-plu", "x.SLX"}, 2, "no such folder"},
                      UsageCase{{"--dir", "DIR", "--port", "PORT", "download-plu", "DIR/missing.SLX"},
                                2,
                                "missing.SLX: File not found"},
                      UsageCase{{"--dir", "DIR", "--port", "PORT", "download-plu", "/dev/null"},
                                2,
                                "/dev/null: File access denied"},
                      UsageCase{
                          {"--dir", "DIR", "--port", "/dev/no-such-kv8-port", "upload-plu", "DIR/x.SLX"},
                          2,
                          "/dev/no-such-kv8-port: "}));

TEST_F(Kv8CliTest, PortsListsEachComPortWithItsDeviceAndWhetherItOpens)
{
    // COM3 on the simulator's terminal, held open by it (the port it serves is free to open);
    // COM4 on a device that is not there.
    WriteFile(QStringLiteral("SLX.CFG"), "[Devices]\r\nCOM3=" + port.toUtf8() +
                                             "\r\nCOM4=" + Path(QStringLiteral("ttyUSB9")).toUtf8() + "\r\n");
    const TCliRun run = RunCliProcess({"--dir", dir.path(), "ports"});
    ASSERT_EQ(run.ExitCode, 0) << run.ErrLines.join(u'\n').toStdString();
    const QStringList lines = run.Out.split(u'\n');
    // The first nine lines are COM1 to COM9, followed by at least the list of devices present.
    ASSERT_GE(lines.size(), 11) << run.Out.toStdString();
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(lines.at(n - 1).startsWith(QStringLiteral("COM%1  ").arg(n)))
            << lines.at(n - 1).toStdString();
    // COM1 is not mapped in SLX.CFG and shows /dev/ttyS0.
    EXPECT_TRUE(lines.at(0).startsWith("COM1  /dev/ttyS0")) << lines.at(0).toStdString();
    // COM3 is mapped to the simulator's port, which opens; COM4 is mapped to a path that does not
    // exist.
    EXPECT_EQ(lines.at(2), "COM3  " + port + "  can be opened");
    EXPECT_EQ(lines.at(3), "COM4  " + Path(QStringLiteral("ttyUSB9")) + "  not present");
    EXPECT_TRUE(run.Out.contains("\nSerial devices present:\n")) << run.Out.toStdString();
}

TEST_F(Kv8CliTest, PortsInAFolderThatIsNotThere)
{
    // A --dir that does not exist makes ports exit with status 2.
    const TCliRun run = RunCliProcess({"--dir", Path(QStringLiteral("absent")), "ports"});
    EXPECT_EQ(run.ExitCode, 2);
}

} // namespace
