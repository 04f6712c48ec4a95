// The temporary folder as the start makes it, in a program folder that another user may change.
#pragma once

#include "tempfolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace testsupport {

// A program folder with its temporary folder "ps6tmp" made and noted as the start makes it, and a
// folder elsewhere holding a file of somebody else's.
class TempFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        MakeFolders();
    }
    // Makes the temporary folder anew and notes it, and the folder elsewhere with its file; what
    // was noted or made before is let go and removed.
    void MakeFolders()
    {
        LetGoTempFolder(Temp());
        ASSERT_TRUE(QDir(Temp()).removeRecursively());
        ASSERT_TRUE(QDir(Elsewhere()).removeRecursively());
        const QByteArray name = QFile::encodeName(Temp());
        ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
        const int handle = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ASSERT_GE(handle, 0);
        struct stat info {};
        ASSERT_EQ(::fstat(handle, &info), 0);
        NoteTempFolder(Temp(), handle, info);
        ASSERT_TRUE(QDir().mkdir(Elsewhere()));
        QFile keep(Elsewhere() + QStringLiteral("/keep.txt"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        ASSERT_EQ(keep.write("not the program's"), 17);
    }
    // Lets the noted folder go, whatever a test left at its path.
    void TearDown() override { LetGoTempFolder(Temp()); }

    QString Temp() const { return m_root.filePath(QStringLiteral("ps6tmp")); }
    QString Moved() const { return m_root.filePath(QStringLiteral("ps6tmp.moved")); }
    QString Elsewhere() const { return m_root.filePath(QStringLiteral("elsewhere")); }

    // Moves the noted folder away and puts a link to the folder elsewhere at its path, as another
    // user allowed to change the program folder could.
    void ReplaceByALink()
    {
        ASSERT_TRUE(QDir().rename(Temp(), Moved()));
        ASSERT_TRUE(QFile::link(Elsewhere(), Temp()));
    }

    QTemporaryDir m_root;
};

}  // namespace testsupport
