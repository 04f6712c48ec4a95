#include "tempfolder.h"

#include "TempFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

class TempFolderTest : public testsupport::TempFolderFixture {};

}  // namespace

TEST_F(TempFolderTest, OnlyTheFilesOfTheNotedFolderAreReachedThroughIt)
{
    const QString file = Temp() + QStringLiteral("/pmsdtemp.txt");
    const QString through = TempFolderFilePath(file);
    EXPECT_NE(through, file);
    ASSERT_TRUE(WriteFile(through, "case"));
    EXPECT_EQ(ReadFile(file), QByteArray("case"));
    // Spelt another way, the folder is still the one noted; a folder inside it is reached too.
    EXPECT_EQ(TempFolderFilePath(m_root.path() + QStringLiteral("/./ps6tmp/pmsdtemp.txt")), through);
    EXPECT_EQ(TempFolderFilePath(Temp() + QStringLiteral("/sub/x.txt")), QFileInfo(through).path() + "/sub/x.txt");
    for (const QString& other : {Elsewhere() + QStringLiteral("/keep.txt"), Temp(), QStringLiteral("pmsdtemp.txt"),
                                 Temp() + QStringLiteral("/../elsewhere/keep.txt")}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_EQ(TempFolderFilePath(other), other);
    }
}

// A path taken before the folder was replaced still reaches the folder the start made, never the
// folder a link put in its place names; once the replacement is there, no path is given.
TEST_F(TempFolderTest, AFolderReplacedByALinkIsNotWrittenThrough)
{
    const QString file = Temp() + QStringLiteral("/pmsdtemp.txt");
    const QString through = TempFolderFilePath(file);
    ReplaceByALink();
    ASSERT_TRUE(WriteFile(through, "case"));
    EXPECT_EQ(ReadFile(Moved() + QStringLiteral("/pmsdtemp.txt")), QByteArray("case"));
    EXPECT_EQ(Entries(Elsewhere()), QStringList{QStringLiteral("keep.txt")});

    QString why;
    EXPECT_TRUE(TempFolderFilePath(file, &why).isEmpty());
    EXPECT_EQ(why, QStringLiteral("the temporary folder was removed or replaced while PERM-SIM ran"));
}

// At exit the folder the start made goes with its files; what lies at its path in its place (a
// link, another folder) is left as it is, and so is what that names.
TEST_F(TempFolderTest, RemovedAtExitOnlyWhereItsPathStillNamesIt)
{
    ASSERT_TRUE(WriteFile(Temp() + QStringLiteral("/PMSD001.txt"), "case"));
    ASSERT_TRUE(QDir(Temp()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(Elsewhere(), Temp() + QStringLiteral("/sub/link")));
    ReplaceByALink();
    EXPECT_FALSE(RemoveTempFolder(Temp()));
    EXPECT_TRUE(QFileInfo(Temp()).isSymLink());
    EXPECT_EQ(Entries(Elsewhere()), QStringList{QStringLiteral("keep.txt")});
    EXPECT_TRUE(Entries(Moved()).isEmpty());

    // Let go: the path is no longer the program's to remove.
    EXPECT_TRUE(RemoveTempFolder(Temp()));
    EXPECT_TRUE(QFileInfo(Temp()).isSymLink());
}

TEST_F(TempFolderTest, RemovedAtExitWithEverythingInItButWhatLinksName)
{
    ASSERT_TRUE(WriteFile(Temp() + QStringLiteral("/PMSD001.txt"), "case"));
    ASSERT_TRUE(QDir(Temp()).mkpath(QStringLiteral("a/b")));
    ASSERT_TRUE(QFile::link(Elsewhere(), Temp() + QStringLiteral("/a/b/link")));
    ASSERT_TRUE(QFile::setPermissions(Temp() + QStringLiteral("/PMSD001.txt"), QFile::ReadOwner));
    EXPECT_TRUE(RemoveTempFolder(Temp()));
    EXPECT_FALSE(QFileInfo::exists(Temp()));
    EXPECT_EQ(Entries(Elsewhere()), QStringList{QStringLiteral("keep.txt")});
}

TEST_F(TempFolderTest, AFolderRemovedMeanwhileLeavesNothingToTell)
{
    ASSERT_TRUE(QDir(Temp()).removeRecursively());
    EXPECT_TRUE(RemoveTempFolder(Temp()));
}

// Only a folder of this user's, reached without a link, is noted.
TEST(NoteTempFolder, RefusesALinkAndAnotherUsersFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString target = root.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkdir(target));
    const QString link = root.filePath(QStringLiteral("ps6tmp"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_FALSE(NoteTempFolder(link));
    EXPECT_EQ(TempFolderFilePath(link + QStringLiteral("/x.txt")), link + QStringLiteral("/x.txt"));
    EXPECT_FALSE(NoteTempFolder(root.filePath(QStringLiteral("missing"))));

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder of another user";
    // No account need exist for a folder to belong to a user.
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 65533, 65533), 0);
    EXPECT_FALSE(NoteTempFolder(target));
}
