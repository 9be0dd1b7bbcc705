/*
 * Gives each test a kv8manager in its own temporary program folder. Start must run before Main,
 * Action or Button, because app stays empty until then. Teardown destroys the application first
 * and then resets the process-wide texts.
 */
#include "AppFixture.h"

#include "app/DialogTexts.h"
#include "app/GridTitles.h"
#include "link/MessageTable.h"

#include <QApplication>
#include <QFile>

TAppFixture::TAppFixture() = default;

TAppFixture::~TAppFixture()
{
    app.reset();
    // Texts are process-wide: the next test starts from the built-in ones.
    MessageTable::Instance().Reset();
    ResetGridTitles();
    ResetDialogTexts();
}

void TAppFixture::Start(bool demo)
{
    ASSERT_TRUE(dir.isValid());
    TStartupOptions options;
    // The folder gets a trailing slash, as program folder paths carry here.
    options.ProgramDir = dir.path() + u'/';
    options.Demo = demo;
    app = std::make_unique<TKV8Application>(options);
    Main().SetLanguageFilePath(Path(QStringLiteral("kv8manager.LNG")));
    Main().show();
    QApplication::processEvents();
}

QByteArray TAppFixture::ReadFile(const QString &name) const
{
    QFile file(Path(name));
    // A missing or unreadable file reads as empty bytes rather than failing the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TAppFixture::WriteFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
