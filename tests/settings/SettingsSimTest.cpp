/*
 * SetUp copies the shipped KV8Ram.ini into a scratch folder, starts the simulator and opens the
 * link to it; TearDown closes both. The helpers read and write files there and show the
 * simulator's frames and memory.
 */
#include "SettingsSimTest.h"

#include "link/MessageTable.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

void SettingsSimTest::SetUp()
{
    // The C locale keeps number text the same on every host; the shared MessageTable is reset so
    // no test sees what an earlier one left.
    QLocale::setDefault(QLocale::c());
    MessageTable::Instance().Reset();
    ASSERT_TRUE(dir.isValid());
    QFile shipped(QStringLiteral(KV8_SOURCE_DIR "/data/KV8Ram.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteFile(QStringLiteral("KV8Ram.ini"), shipped.readAll());
    SimOptions options;
    options.PaceBaud = 0;
    sim = std::make_unique<ScaleSimulator>(options);
    // Start returns the name of the port the link opens.
    link.SetCommName(sim->Start());
    link.SetBaudRate(9600);
    // Generous for a reply that comes at once; a test of a silent scale still fails quickly.
    link.RetryInterval = 200;
    link.LogDir = ProgramDir();
    // The port is opened only after the name, baud rate, retry interval and log folder are set.
    link.SetPortOpen(true);
    progress = std::make_unique<TRecordingProgress>(&link);
}

void SettingsSimTest::TearDown()
{
    // The port is closed before the simulator stops.
    link.SetPortOpen(false);
    sim->Stop();
}

void SettingsSimTest::WriteFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(Path(name));
    // A failed ASSERT returns from this helper only; the file is closed when it goes out of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray SettingsSimTest::ReadFile(const QString &name) const
{
    QFile file(Path(name));
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList SettingsSimTest::FramesHex() const
{
    QStringList frames;
    for (const SimFrame &frame : sim->Frames())
        frames << QString::fromLatin1(frame.Bytes.toHex());
    return frames;
}

QStringList SettingsSimTest::WritesHex() const
{
    return FramesHex().filter(QRegularExpression(QStringLiteral("^77")));
}

QByteArray SettingsSimTest::ParameterBytes(bool oldVariant) const
{
    QByteArray bytes;
    for (int n = 1; n <= ScaleMemoryMap::ParameterCount; ++n)
        bytes += Peek(ScaleMemoryMap::ParameterByte(n, oldVariant));
    return bytes;
}

QByteArray SettingsSimTest::Peek(const ScaleMemoryMap::Location &where) const
{
    return sim->PeekBlock(where.Ram, where.Eeprom, where.Length);
}

void SettingsSimTest::Poke(const ScaleMemoryMap::Location &where, const QByteArray &bytes)
{
    sim->PokeBlock(where.Ram, where.Eeprom, bytes);
}

QByteArray Bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
