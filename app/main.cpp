// kv8manager: the desktop manager of the KV8 retail scale.
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/QtDialogs.h"
#include "platform/ProgramFolders.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <stdexcept>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kv8manager"));
    // Qt's own dialogs (files, printing, fonts) and standard buttons in the desktop's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    TQtDialogs dialogs;
    SetDialogs(&dialogs);

    TStartupOptions options;
    try {
        const QString defaultDir = ProgramFolders::DefaultProgramDir(QApplication::applicationDirPath());
        options = ParseStartupOptions(QApplication::arguments(), qEnvironmentVariable("KV8_DIR"), defaultDir);
        ProgramFolders::EnsureProgramDir(options.ProgramDir, defaultDir);
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const std::runtime_error &e) {
        // Said on the terminal and in a box: a program started from a menu has no terminal.
        std::fprintf(stderr, "kv8manager: %s\n", e.what());
        ShowErrorBox(QString::fromUtf8(e.what()));
        return 2;
    }
    std::unique_ptr<TKV8Application> kv8;
    try {
        kv8 = std::make_unique<TKV8Application>(options);
    } catch (const std::exception &e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return 1;
    }
    kv8->MainForm().show();
    const int result = QApplication::exec();
    kv8.reset();
    SetDialogs(nullptr);
    return result;
}
