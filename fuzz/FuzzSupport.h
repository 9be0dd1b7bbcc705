#pragma once
// What the fuzz targets share: a scratch file the input is written to (the readers under test
// read paths), and a check that stops the run with a message when a property fails.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

/// A folder of this process for scratch files; created on first use, in /dev/shm when it can be
/// written, else under TMPDIR or /tmp.
const QString &ScratchDir();
/// Writes bytes to the scratch file name (replacing it) and returns its path.
QString WriteScratch(const char *name, const QByteArray &bytes);
QByteArray ReadScratch(const QString &path);

} // namespace FuzzSupport

/// Aborts (which libFuzzer reports with the input) when a property does not hold.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);           \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
