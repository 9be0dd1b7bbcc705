/*
 * Fixture that makes a temporary folder and starts simulated scales whose options a subclass can
 * change through Options(). sims and ports grow together, and sim and port refer to the first of
 * each.
 */
#include "CliSimTest.h"

#include <QFile>

void CliSimTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    AddScale();
    sim = sims.front().get();
    port = ports.front();
}

SimOptions CliSimTest::Options() const
{
    SimOptions options;
    // PaceBaud 0 turns off wire-time pacing, so replies come at once.
    options.PaceBaud = 0;
    return options;
}

void CliSimTest::AddScale()
{
    sims.push_back(std::make_unique<ScaleSimulator>(Options()));
    ports << sims.back()->Start();
}

void CliSimTest::WriteFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray CliSimTest::ReadFile(const QString &name) const
{
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList CliSimTest::On(const QStringList &command) const
{
    return QStringList{"--dir", dir.path(), "--port", port} + command;
}
