// Start-up options: where the program's files are, and the demo switch.
#include "ScriptedDialogs.h"
#include "app/Application.h"
#include "app/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(StartupOptions, ProgramDirFromArgumentEnvironmentOrExecutable)
{
    struct Case {
        QStringList arguments;
        QString environment;
        QString expectedDir;
        bool expectedDemo;
    };
    // The cases show the precedence: --dir beats the environment, and the environment beats the
    // executable's folder. Every result gains a trailing slash ("/srv/env" becomes "/srv/env/"),
    // and "--dir=path" works like "--dir path".
    const Case cases[] = {
        {{"kv8manager"}, "", "/opt/kv8/", false},
        {{"kv8manager", "--demo"}, "/srv/env", "/srv/env/", true},
        {{"kv8manager", "--dir", "/tmp/shop/", "--demo"}, "/srv/env", "/tmp/shop/", true},
        {{"kv8manager", "--dir=/tmp/shop"}, "", "/tmp/shop/", false},
    };
    for (const Case &c : cases) {
        const TStartupOptions options =
            ParseStartupOptions(c.arguments, c.environment, QStringLiteral("/opt/kv8"));
        EXPECT_EQ(options.ProgramDir, c.expectedDir) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(options.Demo, c.expectedDemo) << c.arguments.join(u' ').toStdString();
    }
}

TEST(StartupOptions, BadArgumentsAreRefused)
{
    // A --dir with no value, an unknown switch and an empty --dir= each throw.
    for (const QStringList &arguments :
         {QStringList{"kv8manager", "--dir"}, QStringList{"kv8manager", "--dmeo"},
          QStringList{"kv8manager", "--dir="}})
        EXPECT_THROW(ParseStartupOptions(arguments, {}, QStringLiteral("/opt/kv8")), std::invalid_argument)
            << arguments.join(u' ').toStdString();
}

TEST(Startup, EmptyFolderGetsRecordFileAndClosingTheWindowEndsTheProgram)
{
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    bool closedByUs = false;
    {
        // The environment and executable folder are empty, so the folder can come only from --dir.
        TKV8Application kv8(ParseStartupOptions({"kv8manager", "--dir", dir.path()}, {}, {}));
        kv8.MainForm().show();
        // The zero-time timer runs the close inside exec's event loop; closedByUs records what
        // close returned.
        QTimer::singleShot(0, [&] { closedByUs = kv8.MainForm().close(); });
        QTimer guard; // a program that does not end on close fails here instead of hanging
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, qApp, [] { QApplication::exit(1); });
        guard.start(10000);
        // exec returns 0 only if closing the window ended the loop; the guard ends it with 1 after
        // ten seconds.
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_TRUE(closedByUs);
    EXPECT_TRUE(dialogs.Boxes.empty());
    // An empty folder gains just Record.txt, and no message box is shown.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Record.txt"});
}

} // namespace
