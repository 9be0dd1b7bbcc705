// Where the program keeps its files: beside itself in a build tree, in the user's configuration
// folder when installed, with the shipped data found after the user's own.
#include "platform/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each test gets a fresh temporary folder, with XDG_CONFIG_HOME pointed at its "config" subfolder,
// so the user's configuration folder resolves inside the temporary folder and never touches the
// real one.
class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Saved before the override so TearDown can restore it; an unset variable reads back as a
        // null array, and TearDown then removes the variable instead of leaving it set.
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", Path("config").toLocal8Bit());
    }
    void TearDown() override
    {
        if (savedConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }
    // Gives an absolute path inside the temporary folder with no trailing slash, which is why
    // expected folder values append '/'.
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // ASSERT inside a void helper only leaves the helper, so a failed mkpath is reported but the
    // test body still runs on.
    void MakeDir(const char *name) const { ASSERT_TRUE(QDir().mkpath(Path(name))); }
    void Touch(const char *name) const { ASSERT_TRUE(QFile(Path(name)).open(QIODevice::WriteOnly)); }

    QTemporaryDir dir;
    QByteArray savedConfigHome;
};

TEST_F(ProgramFoldersTest, BuildTreeKeepsFilesBesideTheProgram)
{
    MakeDir("build");
    // The only difference from the installed case below is that no share/kv8manager folder sits
    // beside the program folder's parent, and the result is the program folder itself with a
    // trailing slash.
    EXPECT_EQ(ProgramFolders::DefaultProgramDir(Path("build")), Path("build") + u'/');
}

TEST_F(ProgramFoldersTest, InstalledProgramUsesTheUsersConfigFolder)
{
    MakeDir("usr/bin");
    MakeDir("usr/share/kv8manager");
    const QString programDir = ProgramFolders::DefaultProgramDir(Path("usr/bin"));
    // The user's folder is XDG_CONFIG_HOME plus "kv8manager/", and the shipped data is found in
    // ../share/kv8manager/ beside the program folder.
    EXPECT_EQ(programDir, Path("config") + QStringLiteral("/kv8manager/"));
    EXPECT_EQ(ProgramFolders::SharedDataDir(Path("usr/bin")), Path("usr/share/kv8manager") + u'/');

    // Created on first start; any other folder must be there already.
    ProgramFolders::EnsureProgramDir(programDir, programDir);
    // programDir did not exist before, because only usr/ was created, so passing it as both
    // arguments made EnsureProgramDir create it.
    EXPECT_TRUE(QFileInfo(programDir).isDir());
    // A folder other than the program folder is never created: an absent one throws runtime_error,
    // while an existing one such as usr/ passes.
    EXPECT_THROW(ProgramFolders::EnsureProgramDir(Path("absent/"), programDir), std::runtime_error);
    EXPECT_NO_THROW(ProgramFolders::EnsureProgramDir(Path("usr/"), programDir));
}

TEST_F(ProgramFoldersTest, DataFilesFromTheUsersFolderFirstThenTheSharedOne)
{
    MakeDir("user");
    MakeDir("share");
    Touch("share/KV8Ram.ini");
    Touch("share/kv8manager.LNG");
    Touch("user/kv8manager.LNG");
    const QStringList folders{Path("user") + u'/', Path("share") + u'/'};
    EXPECT_EQ(ProgramFolders::FindFile(QStringLiteral("kv8manager.LNG"), folders), Path("user/kv8manager.LNG"));
    EXPECT_EQ(ProgramFolders::FindFile(QStringLiteral("KV8Ram.ini"), folders), Path("share/KV8Ram.ini"));
    // When no folder holds the file, the path in the first folder is returned, so a file written
    // later lands in the user's folder.
    EXPECT_EQ(ProgramFolders::FindFile(QStringLiteral("none.ini"), folders), Path("user/none.ini"));
}

} // namespace
