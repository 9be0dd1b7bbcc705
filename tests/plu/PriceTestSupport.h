#pragma once
// Price settings for PLU tests: C locale, the built-in messages, and config.ini in a scratch
// folder so that saving the price options never touches a real one.

#include "link/MessageTable.h"
#include "plu/PriceModes.h"
#include "plu/PriceOptions.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PriceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        MessageTable::Instance().Reset();
        ASSERT_TRUE(configDir.isValid());
        Prices().Init(configDir.path() + QStringLiteral("/"));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    /// Puts a mode in force in memory only.
    static void UseMode(TPriceModeIndex mode) { ApplyPriceMode(PriceModes()[mode]); }

    QTemporaryDir configDir;
};
