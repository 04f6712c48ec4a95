// The drive, folder and file lists of the Open and Save dialogs.
#include "FileLists.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each entry is trimmed, so leading or trailing spaces in an entry's text do not affect the
// comparisons.
QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text().trimmed());
    return texts;
}

TEST(FolderList, ShowsThePathDownToTheFolderAndItsSubfoldersAndEntersThem)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("cases/old"));
    ASSERT_TRUE(QDir(root.path()).mkpath("Beta"));
    FolderList folders;
    QSignalSpy moved(&folders, &FolderList::pathChanged);
    // A successful SetPath returns true and emits pathChanged once. The list starts at "/" and
    // runs down to the folder.
    ASSERT_TRUE(folders.SetPath(root.path()));
    EXPECT_EQ(moved.count(), 1);
    const QStringList texts = Texts(folders);
    const QString last = QDir(root.path()).dirName();
    // At least "/", the folder itself and its two subfolders.
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.first(), "/");
    // The folder itself is the current entry, its subfolders follow in name order.
    EXPECT_EQ(folders.currentItem()->text().trimmed(), last);
    EXPECT_EQ(texts.mid(texts.size() - 2), QStringList({"Beta", "cases"}));

    // Emitting itemActivated for the last entry, "cases", enters that folder.
    emit folders.itemActivated(folders.item(folders.count() - 1));
    EXPECT_EQ(folders.Path(), QDir(root.path()).filePath("cases"));
    EXPECT_EQ(Texts(folders).last(), "old");

    // For a missing folder, SetPath returns false, keeps the old path and emits nothing, so the
    // count stays at 2.
    EXPECT_FALSE(folders.SetPath(QDir(root.path()).filePath("missing")));
    EXPECT_EQ(folders.Path(), QDir(root.path()).filePath("cases"));
    EXPECT_EQ(moved.count(), 2);
}

TEST(FileList, ListsTheFilesOfItsPatternWithoutRegardToLetterCase)
{
    QTemporaryDir root;
    // "A.PMSD" must match "*.pmsd", "folder.pmsd" is a folder and not a file, and "d.txt" fits
    // neither pattern.
    for (const char* name : {"b.pmsd", "A.PMSD", "c.pmdt", "d.txt"}) {
        QFile file(QDir(root.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(root.path()).mkdir("folder.pmsd"));
    FileList files;
    files.SetPattern("*.pmsd");
    files.SetPath(root.path());
    EXPECT_EQ(Texts(files), QStringList({"A.PMSD", "b.pmsd"}));
    // Changing the pattern lists the current folder again.
    files.SetPattern("*.pmdt");
    EXPECT_EQ(Texts(files), QStringList({"c.pmdt"}));

    QSignalSpy clicked(&files, &FileList::fileClicked);
    // ClickFile returns false for a name that is not listed and emits nothing.
    EXPECT_TRUE(files.ClickFile("c.pmdt"));
    EXPECT_FALSE(files.ClickFile("d.txt"));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toString(), "c.pmdt");
}

// The keyboard chooses a file as a click does: each arrow key, Home, End and Space raise the
// entry that is then current, once.
TEST(FileList, AFileChosenByTheKeyboardIsTheChosenFile)
{
    QTemporaryDir root;
    for (const char* name : {"a.pmsd", "b.pmsd", "c.pmsd"}) {
        QFile file(QDir(root.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileList files;
    files.SetPattern("*.pmsd");
    files.SetPath(root.path());
    QSignalSpy chosen(&files, &FileList::fileClicked);
    struct Row {
        Qt::Key key;
        const char* file;
    };
    // With no current entry to start from, Down moves to the first file. Space raises the current
    // entry again.
    const Row rows[] = {{Qt::Key_Down, "a.pmsd"}, {Qt::Key_Down, "b.pmsd"},  {Qt::Key_End, "c.pmsd"},
                        {Qt::Key_Up, "b.pmsd"},   {Qt::Key_Space, "b.pmsd"}, {Qt::Key_Home, "a.pmsd"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        chosen.clear();
        QTest::keyClick(&files, r.key);
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.first().first().toString(), QLatin1String(r.file));
    }
    // Listing the folder again chooses nothing.
    chosen.clear();
    files.Refresh();
    EXPECT_EQ(chosen.count(), 0);
}

TEST(DriveList, SelectsTheMountPointHoldingAFolder)
{
    DriveList drives;
    ASSERT_GT(drives.count(), 0);
    QSignalSpy changed(&drives, &DriveList::driveChanged);
    // The temp path's drive is already selected, so no driveChanged is emitted; the drive is "/"
    // or a prefix of that path.
    drives.SetDriveOf(QDir::tempPath());
    EXPECT_EQ(changed.count(), 0);
    const QString drive = drives.Drive();
    EXPECT_TRUE(drive == "/" || QDir::tempPath().startsWith(drive)) << drive.toStdString();
}

}  // namespace
