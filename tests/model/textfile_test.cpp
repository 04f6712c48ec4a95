#include "textfile.h"

#include "fillingdisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ReadTextFileLines, AcceptsCrLfAndLfAndALastLineWithoutEnd)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } rows[] = {
        {"CR LF", "a,1\r\nb\r\n", {"a,1", "b"}},
        {"LF", "a,1\nb\n", {"a,1", "b"}},
        {"mixed, last line open", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"lone CR inside a line", "a\rb\r\n", {"a\rb"}},
        {"UTF-8", "\xC2\xB5g/cm\xC2\xB2\r\n", {QString::fromUtf8("\xC2\xB5g/cm\xC2\xB2")}},
        {"empty file", "", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.bytes);
        f.close();
        QStringList lines{"stale"};
        ASSERT_TRUE(ReadTextFileLines(path, lines));
        EXPECT_EQ(lines, r.lines);
    }
}

TEST(SaveTextFileAtomic, WritesUtf8WithCrLfAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    const QStringList lines{"first", QString::fromUtf8("\xC2\xB5g"), ""};
    ASSERT_TRUE(SaveTextFileAtomic(path, lines));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("first\r\n\xC2\xB5g\r\n\r\n"));
    QStringList back;
    ASSERT_TRUE(ReadTextFileLines(path, back));
    EXPECT_EQ(back, lines);
}

TEST(ReadTextFileLines, MissingFileFailsWithAReason)
{
    QTemporaryDir dir;
    QStringList lines;
    QString error;
    EXPECT_FALSE(ReadTextFileLines(dir.filePath("none.txt"), lines, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A save onto a disk that fills up, at once or part way through the file, says that the disk is
// full; the file saved before stays as it was and no temporary file is left beside it.
TEST(SaveFileBytesAtomic, AFullDiskIsNamedAndTheEarlierFileStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("case.pmsd");
    const QByteArray earlier("610\r\nthe case saved before\r\n");
    ASSERT_TRUE(SaveFileBytesAtomic(path, earlier));
    const QByteArray bytes(100000, 'x');
    const struct {
        const char* what;
        std::size_t room;
    } rows[] = {{"no room at all", 0}, {"room for a part", 4096}, {"room for all but one byte", 99999}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QString why;
        bool saved = true;
        {
            const FillingDisk disk(dir.path(), r.room);
            saved = SaveFileBytesAtomic(path, bytes, &why);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(why, "the disk is full") << why.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"case.pmsd"});
    }
    // With room again, the same save is made.
    EXPECT_TRUE(SaveFileBytesAtomic(path, bytes));
}
