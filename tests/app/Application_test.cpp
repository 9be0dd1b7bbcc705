// Start-up options: where the program's files are, and the demo switch.
#include "app/Application.h"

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
    for (const QStringList &arguments :
         {QStringList{"kv8manager", "--dir"}, QStringList{"kv8manager", "--dmeo"},
          QStringList{"kv8manager", "--dir="}})
        EXPECT_THROW(ParseStartupOptions(arguments, {}, QStringLiteral("/opt/kv8")), std::invalid_argument)
            << arguments.join(u' ').toStdString();
}

} // namespace
