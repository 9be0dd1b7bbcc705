// kv8cli verify-plu on several scales at once: each compared in its own process, a summary line
// per port, exit 1 when any scale differs.

#include "CliProcess.h"
#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

// Writes a one-line SLX file with PLU 1 at 1.50 kg and downloads it to two simulated scales
// through --ports. It then pokes new bytes into PLU 1 of the second scale, in both its RAM and
// EEPROM, and runs verify-plu on both, so that only the second scale differs.
TEST(Kv8CliVerifyPortsTest, EveryScaleIsComparedAndTheDifferingOneNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("in.SLX"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("    1.50\tTea\tkg\r\n");
    file.close();
    SimOptions options;
    options.PaceBaud = 0;
    ScaleSimulator same(options), differs(options);
    // The two device paths, joined by a comma, become one --ports value, so each scale is handled
    // in its own child process.
    const QString ports = same.Start() + u',' + differs.Start();
    const QStringList common{"--dir", dir.path(), "--retry-interval", "200", "--ports", ports};
    ASSERT_EQ(RunCliProcess(common + QStringList{"download-plu", file.fileName()}).ExitCode, 0);
    // Done after the download, so that the poked value is what verify-plu reads back from the
    // second scale only.
    differs.PokeBlock(Map::PLU(1).Ram, Map::PLU(1).Eeprom, QByteArray::fromHex("00000001"));

    const TCliRun run = RunCliProcess(common + QStringList{"verify-plu", file.fileName()});

    // The exit status is the highest child status, so one differing scale gives 1 even though the
    // other child reported OK.
    EXPECT_EQ(run.ExitCode, 1);
    const QString first = same.DevicePath(), second = differs.DevicePath();
    EXPECT_TRUE(run.OutLines.contains(second + ": PLU 1: 1.50 kg in the file, 0.01 kg in the scale"))
        << run.OutLines.join('\n').toStdString();
    // The summary lines come after every forwarded child line, one per port in the order given, so
    // the last two lines are the summary for the first and then the second scale.
    ASSERT_GE(run.OutLines.size(), 2);
    EXPECT_EQ(run.OutLines.at(run.OutLines.size() - 2).split(' ', Qt::SkipEmptyParts),
              QStringList({first, "ok", "Verify", "PLU", "OK!"}));
    EXPECT_EQ(run.OutLines.last().split(' ', Qt::SkipEmptyParts),
              (QStringList{second, "error", "PLU", "1:", "1.50", "kg", "in", "the", "file,", "0.01", "kg",
                           "in", "the", "scale"}));
}

} // namespace
