// kv8cli: exchanges with a KV8 scale from the command line, for scripted price updates, and
// the printouts of PLU files as PDF.

#include "tools/kv8cli/CliCommands.h"
#include "platform/ProgramFolders.h"
#include "tools/kv8cli/CliOptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

/// True when the command line names a printing command: they draw pages with fonts, which needs
/// a GUI application. The others keep a plain one, so that nothing of the GUI (such as its
/// warnings about the desktop session) reaches a script's standard error.
bool DrawsPages(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "print-list") == 0 || std::strcmp(argv[i], "key-sheet") == 0)
            return true;
    return false;
}

std::unique_ptr<QCoreApplication> MakeApplication(int &argc, char **argv)
{
    if (!DrawsPages(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // kv8cli never shows a window, so it runs offscreen whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const auto app = MakeApplication(argc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString envDir = qEnvironmentVariable("KV8_DIR");
    // The same folder as kv8manager's: beside the program, or the user's one when installed.
    const QString defaultDir = ProgramFolders::DefaultProgramDir(QCoreApplication::applicationDirPath());
    TCliOptions options;
    try {
        options = ParseCliOptions(arguments, envDir.isEmpty() ? defaultDir : envDir);
        if (options.Dir == defaultDir && !options.ShowHelp)
            ProgramFolders::EnsureProgramDir(options.Dir, defaultDir);
    } catch (const ECliUsage &e) {
        std::fprintf(stderr, "kv8cli: %s\nTry 'kv8cli --help'.\n", e.what());
        return CliExitError;
    } catch (const std::runtime_error &e) {
        std::fprintf(stderr, "kv8cli: %s\n", e.what());
        return CliExitError;
    }
    if (options.ShowHelp) {
        std::fputs(CliUsageText().toLocal8Bit().constData(), stdout);
        return CliExitDone;
    }
    return RunCliCommand(options, stdout, stderr);
}
