// kv8cli: exchanges with a KV8 scale from the command line, for scripted price updates, and
// the printouts of PLU files as PDF.

#include "tools/kv8cli/CliCommands.h"
#include "platform/ProgramFolders.h"
#include "tools/kv8cli/CliOptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    // The printing commands draw pages with fonts, which needs a GUI application; kv8cli never
    // shows a window, so it runs offscreen whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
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
