#pragma once
// A fixture for the backup and restore sequences: two simulated scales answering at once, each
// on its own link over a pseudo-terminal, a scratch program folder holding the shipped
// KV8Ram.ini, and a recording progress sink per scale.

#include "RecordingProgress.h"
#include "backup/ScaleBackup.h"
#include "link/Arvelencode.h"
#include "link/SLXBusComm.h"
#include "link/ScaleMemoryMap.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TwoScalesTest : public ::testing::Test {
protected:
    struct TScale {
        std::unique_ptr<ScaleSimulator> Sim;
        TSLXBusComm Link;
        std::unique_ptr<TRecordingProgress> Progress;
    };

    void SetUp() override;
    void TearDown() override;

    QString ProgramDir() const { return dir.path() + u'/'; }
    QString Path(const QString &name) const { return dir.filePath(name); }

    /// Fills scale a with a bit of everything: PLUs with both units and an unknown unit code,
    /// a price decimal byte with high bits set, parameters, a negative machine number, a Chinese
    /// head message.
    void FillScale(TScale &scale);
    /// The write frames (command 0x77) a scale received, as hexadecimal.
    static QStringList WritesHex(const TScale &scale);

    bool Backup(TScale &scale, TScaleBackup &backup);

    QTemporaryDir dir;
    TScale a, b;
    TArvelencode codec;
};
