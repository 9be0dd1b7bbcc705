// kv8cli: exchanges with a KV8 scale from the command line, for scripted price updates, and
// the printouts of PLU files as PDF.

#include "platform/ProgramFolders.h"
#include "tools/kv8cli/CliCommandRegistry.h"
#include "tools/kv8cli/CliCommands.h"
#include "tools/kv8cli/CliOptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt notes a missing XDG_RUNTIME_DIR (as under cron or su) when a GUI application starts. The
// printing commands need no runtime folder, and standard error is where scripts read kv8cli's
// own messages, so that note alone is dropped; every other message of Qt still goes out.
void DropRuntimeDirNote(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    qtHandler(type, context, message);
}

// True when an argument names a command that draws pages.
bool Paints(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const TCliCommand *command = FindCliCommand(QString::fromLocal8Bit(argv[i]));
        if (command != nullptr && command->Paints)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing pages needs fonts and so a GUI application; kv8cli never shows a window, so that
    // one runs offscreen whatever display there is. The scale commands keep a core application,
    // which needs no display plumbing at all.
    std::unique_ptr<QCoreApplication> app;
    if (Paints(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qtHandler = qInstallMessageHandler(DropRuntimeDirNote);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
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
