#include "textfile.h"

#include "fillingdisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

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

// The two ways a save is given what it writes: bytes laid out in memory, and a file copied into
// it block by block. Each saves `bytes` into `path`, the second from a file of them beside it.
struct Writer {
    const char* what;
    std::function<bool(const QString& path, const QByteArray& bytes, QString* why)> save;
};
const Writer kWriters[] = {
    {"bytes",
     [](const QString& path, const QByteArray& bytes, QString* why) { return SaveFileBytesAtomic(path, bytes, why); }},
    {"a file copied",
     [](const QString& path, const QByteArray& bytes, QString* why) {
         // In the system's temporary folder, outside the folder saved into.
         QTemporaryFile source;
         if (!source.open() || source.write(bytes) != bytes.size() || !source.flush())
             return false;
         const int from = source.handle();
         return SaveFileAtomic(
             path, [from](int to) { return CopyAllBytes(from, to); }, why);
     }},
};

// A file copied into a save arrives whole and unchanged, whatever its length against the block.
TEST(SaveFileAtomic, AFileCopiedArrivesWholeAtEveryLength)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("copied.pdf");
    constexpr qsizetype kBlock = 64 * 1024;
    for (const qsizetype length : {qsizetype(0), qsizetype(1), kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 7}) {
        SCOPED_TRACE(length);
        QByteArray bytes(length, Qt::Uninitialized);
        for (qsizetype i = 0; i < length; ++i)
            bytes[i] = char((i * 7919 + i / 251) % 256);
        QString why;
        ASSERT_TRUE(kWriters[1].save(path, bytes, &why)) << why.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copied.pdf"});
    }
}

// A save onto a disk that fills up, at once or part way through the file, says that the disk is
// full; the file saved before stays as it was and no temporary file is left beside it. Alike for
// bytes and for a file copied.
TEST(SaveFileBytesAtomic, AFullDiskIsNamedAndTheEarlierFileStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("case.pmsd");
    const QByteArray earlier("610\r\nthe case saved before\r\n");
    // Longer than a block of the copy.
    const QByteArray bytes(100000, 'x');
    const struct {
        const char* what;
        std::size_t room;
    } rows[] = {{"no room at all", 0}, {"room for a part", 4096}, {"room for all but one byte", 99999}};
    for (const Writer& w : kWriters) {
        ASSERT_TRUE(SaveFileBytesAtomic(path, earlier));
        for (const auto& r : rows) {
            SCOPED_TRACE(::testing::Message() << w.what << ", " << r.what);
            QString why;
            bool saved = true;
            {
                const FillingDisk disk(dir.path(), r.room);
                saved = w.save(path, bytes, &why);
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(why, "the disk is full") << why.toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), earlier);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"case.pmsd"});
        }
        // With room again, the same save is made.
        EXPECT_TRUE(w.save(path, bytes, nullptr));
    }
}

// A file that cannot be read for the copy is told with the system's reason, and nothing is saved.
TEST(SaveFileAtomic, AFileThatCannotBeReadIsToldAndTheEarlierFileStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("copied.pdf");
    const QByteArray earlier("%PDF-1.4 earlier\n%%EOF\n");
    ASSERT_TRUE(SaveFileBytesAtomic(path, earlier));
    // Open for writing only: a read of it fails.
    const int from =
        ::open(QFile::encodeName(dir.filePath("source")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(from, 0);
    ASSERT_EQ(WriteAllBytes(from, "%PDF-", 5), 0);
    QString why;
    EXPECT_FALSE(SaveFileAtomic(
        path, [from](int to) { return CopyAllBytes(from, to); }, &why));
    ::close(from);
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EBADF)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"copied.pdf", "source"}));
}
