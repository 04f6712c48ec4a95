#include "tempfolder.h"

#include "TempFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fcntl.h>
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

// The working files of the tests: a case's file and the working model file.
bool IsCaseFile(const QString& name) { return name.startsWith(QLatin1String("PMSD")) || name == "pmsdtemp.txt"; }

// At exit the folder the start made loses its working files; what lies at its path in its place
// (a link, another folder) is left as it is, and so is what that names.
TEST_F(TempFolderTest, RemovedAtExitOnlyWhereItsPathStillNamesIt)
{
    ASSERT_TRUE(WriteFile(Temp() + QStringLiteral("/PMSD001.txt"), "case"));
    ReplaceByALink();
    EXPECT_TRUE(RemoveTempFolder(Temp(), IsCaseFile).Replaced);
    EXPECT_TRUE(QFileInfo(Temp()).isSymLink());
    EXPECT_EQ(Entries(Elsewhere()), QStringList{QStringLiteral("keep.txt")});
    EXPECT_TRUE(Entries(Moved()).isEmpty());

    // Let go: the path is no longer the program's to remove.
    EXPECT_FALSE(RemoveTempFolder(Temp(), IsCaseFile).Replaced);
    EXPECT_TRUE(QFileInfo(Temp()).isSymLink());
}

// At exit only the program's working files go, each by its name in the folder held: this user's
// regular files of a working file's name. What else the user put into the folder (a file, a
// folder, a link) stays with all it holds, and so does the folder, which is removed only empty.
TEST_F(TempFolderTest, AtExitOnlyTheWorkingFilesGo)
{
    struct Row {
        const char* name;
        std::function<bool(const QString& temp, const QString& elsewhere)> drop;
        QStringList kept;
    };
    const Row rows[] = {
        {"nothing else", [](const QString&, const QString&) { return true; }, {}},
        {"a file of the user's",
         [](const QString& temp, const QString&) { return WriteFile(temp + QStringLiteral("/notes.txt"), "notes"); },
         {QStringLiteral("notes.txt")}},
        {"a folder holding a file of a working file's name",
         [](const QString& temp, const QString&) {
             return QDir(temp).mkpath(QStringLiteral("cases/a"))
                    && WriteFile(temp + QStringLiteral("/cases/a/PMSD001.txt"), "the user's");
         },
         {QStringLiteral("cases")}},
        {"a link of a working file's name",
         [](const QString& temp, const QString& elsewhere) {
             return QFile::link(elsewhere + QStringLiteral("/keep.txt"), temp + QStringLiteral("/PMSD009.txt"));
         },
         {QStringLiteral("PMSD009.txt")}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MakeFolders();
        ASSERT_TRUE(WriteFile(Temp() + QStringLiteral("/PMSD001.txt"), "case"));
        ASSERT_TRUE(WriteFile(Temp() + QStringLiteral("/pmsdtemp.txt"), "working"));
        // One the program made read-only goes too.
        ASSERT_TRUE(QFile::setPermissions(Temp() + QStringLiteral("/PMSD001.txt"), QFile::ReadOwner));
        ASSERT_TRUE(r.drop(Temp(), Elsewhere()));
        QStringList before = Entries(Temp());
        for (const char* working : {"PMSD001.txt", "pmsdtemp.txt"})
            before.removeOne(QLatin1String(working));

        const TempFolderEnd end = RemoveTempFolder(Temp(), IsCaseFile);
        EXPECT_FALSE(end.Replaced);
        EXPECT_EQ(end.Kept, r.kept);
        EXPECT_EQ(QFileInfo::exists(Temp()), !r.kept.isEmpty());
        if (!r.kept.isEmpty()) {
            EXPECT_EQ(Entries(Temp()), before);
        }
        EXPECT_EQ(ReadFile(Temp() + QStringLiteral("/notes.txt")).isEmpty(), r.kept.value(0) != "notes.txt");
        EXPECT_EQ(ReadFile(Temp() + QStringLiteral("/cases/a/PMSD001.txt")).isEmpty(), r.kept.value(0) != "cases");
        EXPECT_EQ(Entries(Elsewhere()), QStringList{QStringLiteral("keep.txt")});
        EXPECT_EQ(ReadFile(Elsewhere() + QStringLiteral("/keep.txt")), QByteArray("not the program's"));
    }
}

TEST_F(TempFolderTest, AFolderRemovedMeanwhileLeavesNothingToTell)
{
    ASSERT_TRUE(QDir(Temp()).removeRecursively());
    const TempFolderEnd end = RemoveTempFolder(Temp(), IsCaseFile);
    EXPECT_FALSE(end.Replaced);
    EXPECT_TRUE(end.Kept.isEmpty());
}

// The folder noted is the one whose descriptor the start checked, not what lies at its path when
// it is noted: another folder of this user's swapped into place in between is neither written
// through nor emptied, and at exit it stays with all its files.
TEST_F(TempFolderTest, TheFolderNotedIsTheOneCheckedNotOneSwappedIntoItsPlace)
{
    LetGoTempFolder(Temp());
    const QByteArray name = QFile::encodeName(Temp());
    const int checked = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(checked, 0);
    struct stat info {};
    ASSERT_EQ(::fstat(checked, &info), 0);
    ASSERT_TRUE(QDir().rename(Temp(), Moved()));
    ASSERT_TRUE(QDir().mkdir(Temp()));
    ASSERT_TRUE(WriteFile(Temp() + QStringLiteral("/PMSD001.txt"), "the user's"));
    ASSERT_TRUE(WriteFile(Temp() + QStringLiteral("/notes.txt"), "the user's"));
    NoteTempFolder(Temp(), checked, info);

    QString why;
    EXPECT_TRUE(TempFolderFilePath(Temp() + QStringLiteral("/PMSD001.txt"), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(RemoveTempFolder(Temp(), IsCaseFile).Replaced);
    EXPECT_EQ(Entries(Temp()), QStringList({QStringLiteral("PMSD001.txt"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(ReadFile(Temp() + QStringLiteral("/PMSD001.txt")), QByteArray("the user's"));
}

// A folder's entries sorted as the start and the exit see them: this user's regular files of a
// working file's name are the program's; everything else is not, whatever its name.
TEST(ListFolderEntries, OnlyThisUsersRegularFilesOfAWorkingNameAreWorkingFiles)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("ps6tmp"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/PMSD001.txt"), "case"));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/pmsdtemp.txt"), "working"));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/notes.txt"), "notes"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("PMSD002.txt")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/notes.txt"), folder + QStringLiteral("/PMSD003.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/PMSD004.txt")).constData(), 0600), 0);
    QStringList others{QStringLiteral("PMSD002.txt"), QStringLiteral("PMSD003.txt"), QStringLiteral("PMSD004.txt"),
                       QStringLiteral("notes.txt")};
    // No account need exist for a file to belong to a user.
    if (::geteuid() == 0) {
        ASSERT_TRUE(WriteFile(folder + QStringLiteral("/PMSD005.txt"), "another user's"));
        ASSERT_EQ(::chown(QFile::encodeName(folder + QStringLiteral("/PMSD005.txt")).constData(), 65533, 65533), 0);
        others.append(QStringLiteral("PMSD005.txt"));
    }
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    FolderEntries entries;
    EXPECT_EQ(ListFolderEntries(handle, IsCaseFile, entries), 0);
    ::close(handle);
    QList<QByteArray> working = entries.Working;
    std::sort(working.begin(), working.end());
    EXPECT_EQ(working, QList<QByteArray>({"PMSD001.txt", "pmsdtemp.txt"}));
    entries.Others.sort();
    others.sort();
    EXPECT_EQ(entries.Others, others);
}

// A folder made but not yet held, as a fatal signal finds it between the making and the holding:
// the signal's removal takes it while it is empty, and leaves it, saying so, once it holds anything
// or once another folder lies at its path (the one made was moved away, or removed and made anew).
TEST(RemoveTempFolderInSignal, AFolderMadeButNotYetHeldGoesWhileEmpty)
{
    const auto anyName = [](const char*, std::size_t) { return true; };
    enum class Then { Nothing, AFileInIt, AnotherFolderInItsPlace, Removed };
    struct Row {
        const char* name;
        Then then;
        bool removed;  // what the removal returns
        bool stays;    // a folder lies at the path afterwards
    };
    const Row rows[] = {{"empty", Then::Nothing, true, false},
                        {"a file in it", Then::AFileInIt, false, true},
                        {"another folder in its place", Then::AnotherFolderInItsPlace, false, true},
                        {"removed meanwhile", Then::Removed, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("ps6tmp"));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QByteArray name = QFile::encodeName(folder);
        NoteFolderMadeForSignal(name.constData());
        switch (row.then) {
        case Then::Nothing:
            break;
        case Then::AFileInIt:
            ASSERT_TRUE(WriteFile(folder + QStringLiteral("/notes.txt"), "the user's"));
            break;
        case Then::AnotherFolderInItsPlace:
            ASSERT_TRUE(QDir().rename(folder, parent.filePath(QStringLiteral("moved"))));
            ASSERT_TRUE(QDir().mkdir(folder));
            break;
        case Then::Removed:
            ASSERT_TRUE(QDir().rmdir(folder));
            break;
        }
        const char* path = nullptr;
        EXPECT_EQ(RemoveTempFolderInSignal(anyName, &path), row.removed);
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, name.constData());
        EXPECT_EQ(QFileInfo::exists(folder), row.stays);
        LetGoTempFolder(folder);
    }
}
