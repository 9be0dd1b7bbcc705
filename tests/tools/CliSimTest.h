#pragma once
// A scratch folder and simulated scales answering at once, for running kv8cli against them.

#include "CliProcess.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class CliSimTest : public ::testing::Test {
protected:
    /// The scratch folder and one scale, made with Options().
    void SetUp() override;
    /// The options of the first scale: unpaced; a fixture may hold a sale block and the like.
    virtual SimOptions Options() const;
    /// Starts one more scale with Options(); its port is the last of ports.
    void AddScale();

    QString Path(const QString &name) const { return dir.filePath(name); }
    void WriteFile(const QString &name, const QByteArray &bytes) const;
    QByteArray ReadFile(const QString &name) const;
    /// The scratch folder and the first scale's port, then the command.
    QStringList On(const QStringList &command) const;
    /// RunCliProcess of On(command).
    TCliRun Cli(const QStringList &command) const { return RunCliProcess(On(command)); }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<ScaleSimulator>> sims;
    QStringList ports;
    ScaleSimulator *sim = nullptr; ///< the first scale
    QString port;                  ///< its port
};
