#pragma once
// A fixture for the parameter and head message transfers: the real link over a pseudo-terminal
// to an in-process simulator answering at once, a scratch program folder holding the shipped
// KV8Ram.ini, and a recording progress sink.

#include "RecordingProgress.h"
#include "link/Arvelencode.h"
#include "link/SLXBusComm.h"
#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class SettingsSimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The program folder, ending with "/".
    QString ProgramDir() const { return dir.path() + u'/'; }
    QString Path(const QString &name) const { return dir.filePath(name); }
    void WriteFile(const QString &name, const QByteArray &bytes) const;
    QByteArray ReadFile(const QString &name) const;

    /// Every frame the simulator received, as lower-case hexadecimal without separators.
    QStringList FramesHex() const;
    /// The write frames (command 0x77) received, as hexadecimal.
    QStringList WritesHex() const;
    /// The sixteen parameter bytes the simulator holds at the shipped places of a variant.
    QByteArray ParameterBytes(bool oldVariant) const;
    QByteArray Peek(const ScaleMemoryMap::Location &where) const;
    void Poke(const ScaleMemoryMap::Location &where, const QByteArray &bytes);

    QTemporaryDir dir;
    std::unique_ptr<ScaleSimulator> sim;
    TSLXBusComm link;
    TArvelencode codec;
    std::unique_ptr<TRecordingProgress> progress;
};

/// "a1 b2" or "a1b2" as bytes.
QByteArray Bytes(const char *hex);

void PrintTo(const QString &text, std::ostream *os);
