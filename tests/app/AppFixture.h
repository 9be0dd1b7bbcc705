#pragma once
// A started kv8manager in a scratch program folder, with scripted dialogs and a language file
// path of the test's own.

#include "ScriptedDialogs.h"
#include "app/Application.h"
#include "app/MainForm.h"

#include <QAction>
#include <QByteArray>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class TAppFixture : public ::testing::Test {
protected:
    TAppFixture();
    ~TAppFixture() override;

    /// Creates the windows and shows the main window (which applies the language file).
    void Start(bool demo = false);
    TMainForm &Main() { return app->MainForm(); }

    QString Path(const QString &name) const { return dir.path() + u'/' + name; }
    QByteArray ReadFile(const QString &name) const;
    void WriteFile(const QString &name, const QByteArray &bytes) const;
    /// Writes the language file the main window will read.
    void WriteLanguageFile(const QByteArray &bytes) const
    {
        WriteFile(QStringLiteral("kv8manager.LNG"), bytes);
    }

    QAction *Action(const char *name) { return Main().findChild<QAction *>(QString::fromLatin1(name)); }
    QToolButton *Button(const char *name)
    {
        return Main().findChild<QToolButton *>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    std::unique_ptr<TKV8Application> app;
};
