// kv8cli print-list and key-sheet: PDFs from a PLU file without windows, their errors, and the
// key sheet's frame where it belongs on the rendered page.

#include "CliProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test writes a 70-line PLU file, shop.SLX, in a scratch folder and runs kv8cli as a separate
// process with --dir pointing there. It then checks exit codes, standard error and the files
// produced. IsPdf looks only at the five-byte header; the frame test renders the key sheet with
// pdftoppm and measures its pixels.
class CliPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QByteArray text;
        // Each line is a price of n × 1.5 with two decimals, a tab, a name, a tab and the unit; n
        // = 3 gives "4.50\t\tkg". Only PLUs 1 and 36 have names.
        for (int n = 1; n <= 70; ++n) {
            // PLU files are GBK: C6BB B9FB is "苹果" (apples).
            const QByteArray name = n == 1    ? QByteArray::fromHex("c6bbb9fb")
                                    : n == 36 ? QByteArray("Pears")
                                              : QByteArray();
            text += QByteArray::number(n * 1.5, 'f', 2) + '\t' + name + "\tkg\r\n";
        }
        QFile file(Path("shop.SLX"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    TCliRun Cli(const QStringList &command)
    {
        return RunCliProcess(QStringList{"--dir", dir.path()} + command);
    }

    static bool IsPdf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
    }

    QTemporaryDir dir;
};

TEST_F(CliPrintTest, PrintListAndKeySheetWritePdfs)
{
    const TCliRun list = Cli({"print-list", Path("shop.SLX"), Path("list.pdf")});
    const TCliRun sheet = Cli({"key-sheet", "--size", "14", Path("shop.SLX"), Path("keys.pdf")});

    EXPECT_EQ(list.ExitCode, 0) << list.ErrLines.join(u'\n').toStdString();
    EXPECT_EQ(sheet.ExitCode, 0) << sheet.ErrLines.join(u'\n').toStdString();
    EXPECT_TRUE(IsPdf(Path("list.pdf")));
    EXPECT_TRUE(IsPdf(Path("keys.pdf")));
    // Scripts read kv8cli's messages on standard error: a success leaves it empty.
    EXPECT_EQ(list.ErrLines.join(u'\n').toStdString(), "");
    EXPECT_EQ(sheet.ErrLines.join(u'\n').toStdString(), "");
}

TEST_F(CliPrintTest, KeySheetFrameSitsThirtyMillimetresFromTheLeft)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_EQ(Cli({"key-sheet", Path("shop.SLX"), Path("keys.pdf")}).ExitCode, 0);
    // At 150 dpi, grayscale and with a single page, pdftoppm writes keys.png.
    ASSERT_EQ(QProcess::execute(
                  pdftoppm, {"-r", "150", "-gray", "-png", "-singlefile", Path("keys.pdf"), Path("keys")}),
              0);

    const QImage page(Path("keys.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()); // landscape
    // At 150 dpi the frame runs from 177 px (30 mm) to 927 px (157 mm); its top is at 89 px.
    const int y = 300;
    auto dark = [&](int x) { return qGray(page.pixel(x, y)) < 160; };
    int left = -1;
    // The first pixel below gray 160, scanning from the left.
    for (int x = 0; x < page.width() && left < 0; ++x)
        if (dark(x))
            left = x;
    EXPECT_NEAR(left, 177, 1);
    // Either pixel is accepted, to allow for rounding at the right edge.
    EXPECT_TRUE(dark(926) || dark(927));
}

TEST_F(CliPrintTest, Errors)
{
    const TCliRun missing = Cli({"print-list", Path("none.SLX"), Path("list.pdf")});
    EXPECT_EQ(missing.ExitCode, 2);
    ASSERT_FALSE(missing.ErrLines.isEmpty());
    // A failure exits with 2, and the last line of standard error is "kv8cli: ", the path and the
    // message.
    EXPECT_EQ(missing.ErrLines.last(), "kv8cli: " + Path("none.SLX") + ": File not found");

    const TCliRun unwritable = Cli({"key-sheet", Path("shop.SLX"), Path("no/keys.pdf")});
    EXPECT_EQ(unwritable.ExitCode, 2);
    ASSERT_FALSE(unwritable.ErrLines.isEmpty());
    // An output folder that does not exist is reported with the same message, against the output
    // path.
    EXPECT_EQ(unwritable.ErrLines.last(), "kv8cli: " + Path("no/keys.pdf") + ": File not found");

    const TCliRun font = Cli({"key-sheet", "--font", "No Such Font 123", Path("shop.SLX"), Path("k.pdf")});
    EXPECT_EQ(font.ExitCode, 2);
    const TCliRun size = Cli({"key-sheet", "--size", "0", Path("shop.SLX"), Path("k.pdf")});
    EXPECT_EQ(size.ExitCode, 2);
    // After every failure above, only the input file remains in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"shop.SLX"}); // nothing half-written
}

} // namespace
