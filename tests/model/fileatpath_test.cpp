/*
 * Tests two file helpers against whatever may lie at a path. SaveFileBytesNoFollow must leave a
 * regular file holding the new bytes where there was nothing, a regular file, a link or a pipe,
 * without writing through a link, and must fail with a reason when a step cannot be done.
 * ReadFileAtPath must read only a regular file no larger than the size asked for. Each test runs a
 * table of rows in one temporary folder, clearing the path before each row builds its case. A
 * PipeWatchdog on the path must not have fired after the call, and FileSizeLimit makes a write
 * fail by lowering the process's file-size limit.
 */
#include "fileatpath.h"

#include "PipeWatchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate drops the bytes of a longer earlier file, and a short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so callers cannot tell it from an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process's file mode mask, which a new file's mode passes through.
mode_t Umask()
{
    // The mask can only be read by setting it, so the next line puts it back at once. With a mask
    // of 022, a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The names in `folder`, hidden ones too, sorted.
QStringList Names(const QString& folder)
{
    // Hidden makes a leftover dot-named temporary file show, and sorting keeps the comparison
    // independent of the folder's order.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

// @brief Files written by this process may grow to `bytes` while it lives: a write past it fails
// with EFBIG, as on a file system that takes no more.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first because, by default, a write past RLIMIT_FSIZE ends the process;
    // ignored, the write fails with EFBIG instead. The old handler is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        // Only the soft limit changes and the hard limit stays. RLIM_INFINITY is accepted only
        // where the hard limit is itself unlimited, since a soft limit above the hard one is
        // refused.
        const rlimit limit{bytes, m_limit.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return m_set; }

private:
    void (*m_signal)(int);
    rlimit m_limit{};
    bool m_set = false;
};

}  // namespace

TEST(SaveFileBytesNoFollow, ReplacesWhatLiesThereAndWritesNothingThroughIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("permsim.ini");
    const QByteArray name = QFile::encodeName(path);
    const QString target = dir.filePath("target.txt");
    const QByteArray targetBytes("the user's own file\n");
    // A file made new gets 0666 through the umask, the user's own file keeps its 0640, and a
    // link's or pipe's replacement takes neither the target's mode nor the pipe's.
    const struct {
        const char* what;
        std::function<bool()> make;
        mode_t mode;  // of the file saved
    } rows[] = {
        {"nothing", [] { return true; }, 0666 & ~Umask()},
        {"the user's file", [&] { return WriteFile(path, "old") && ::chmod(name.constData(), 0640) == 0; }, 0640},
        {"a link to a file", [&] { return QFile::link(target, path); }, 0666 & ~Umask()},
        {"a link to nothing", [&] { return QFile::link(dir.filePath("none.txt"), path); }, 0666 & ~Umask()},
        {"a pipe", [&] { return ::mkfifo(name.constData(), 0600) == 0; }, 0666 & ~Umask()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // QFile::remove takes away a link itself, not its target, and also the previous row's
        // saved file.
        QFile::remove(path);
        // The target is rewritten every row, so a write through a link in one row cannot pass
        // unseen in the next.
        ASSERT_TRUE(WriteFile(target, targetBytes));
        ASSERT_TRUE(r.make());
        const testsupport::PipeWatchdog watchdog(path);
        QString why;
        ASSERT_TRUE(SaveFileBytesNoFollow(path, "saved", &why)) << why.toStdString();
        EXPECT_FALSE(watchdog.Fired());
        struct stat info {};
        // lstat, not stat, so a link left at the path shows as a link and fails S_ISREG.
        ASSERT_EQ(::lstat(name.constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, r.mode);
        EXPECT_EQ(ReadFile(path), QByteArray("saved"));
        EXPECT_EQ(ReadFile(target), targetBytes);
        // Exactly these two names: no temporary file beside, and in the dangling-link row no
        // none.txt created through the link.
        EXPECT_EQ(Names(dir.path()), (QStringList{"permsim.ini", "target.txt"}));
    }
}

// Each step of a save that fails (making the temporary file, writing it, renaming it over the
// path) gives the reason and leaves what lay at the path as it was, with no temporary file beside.
TEST(SaveFileBytesNoFollow, AFailedStepLeavesWhatLayThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("permsim.ini");
    const QByteArray earlier("[File]\r\nPath=/data\r\n");
    // 4096 bytes pass the 100-byte limit of the second row, while the 20-byte earlier file is
    // written in make() before any limit is set.
    const QByteArray bytes(4096, 'x');
    const struct {
        const char* what;
        QString path;
        std::function<bool()> make;
        rlim_t sizeLimit;   // of files written
        QStringList names;  // left in the folder
    } rows[] = {
        {"a folder that is gone", dir.filePath("gone/permsim.ini"), [] { return true; }, RLIM_INFINITY, {}},
        {"a write that the file system refuses", path, [&] { return WriteFile(path, earlier); }, 100, {"permsim.ini"}},
        {"a folder at the path",
         path,
         [&] { return QDir(dir.path()).mkpath("permsim.ini/inner"); },
         RLIM_INFINITY,
         {"permsim.ini"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The folder row leaves a directory that QFile::remove cannot take, the other rows a file.
        QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_TRUE(r.make());
        QString why;
        bool saved = true;
        {
            // Scoped so the limit is lifted before the checks below read and list files, and
            // restored even when the ASSERT returns early.
            const FileSizeLimit limit(r.sizeLimit);
            ASSERT_TRUE(limit.Set());
            saved = SaveFileBytesNoFollow(r.path, bytes, &why);
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(Names(dir.path()), r.names);
        // In the folder row the path is a directory, so only a file left at the path must still
        // hold the earlier bytes.
        if (QFileInfo(path).isFile())
            EXPECT_EQ(ReadFile(path), earlier);
    }
}

// Only a regular file of at most the size asked for is read, without following a link and without
// waiting on a pipe.
TEST(ReadFileAtPath, ReadsOnlyASmallRegularFileWhereItLies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("file");
    const QByteArray name = QFile::encodeName(path);
    const QString target = dir.filePath("target.txt");
    ASSERT_TRUE(WriteFile(target, "abc"));
    using Kind = FileAtPath::Kind;
    const struct {
        const char* what;
        std::function<bool()> make;
        Kind kind;
        QByteArray bytes;
    } rows[] = {
        {"nothing", [] { return true; }, Kind::Gone, {}},
        {"an empty file", [&] { return WriteFile(path, ""); }, Kind::Read, {}},
        {"a file of the size asked for", [&] { return WriteFile(path, "abc"); }, Kind::Read, "abc"},
        {"a file one byte larger", [&] { return WriteFile(path, "abcd"); }, Kind::NotSmallFile, {}},
        {"a link to a small file", [&] { return QFile::link(target, path); }, Kind::NotSmallFile, {}},
        {"a pipe", [&] { return ::mkfifo(name.constData(), 0600) == 0; }, Kind::NotSmallFile, {}},
        {"a folder", [&] { return QDir().mkdir(path); }, Kind::NotSmallFile, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The folder row leaves a directory, which QFile::remove refuses.
        if (!QFile::remove(path))
            QDir().rmdir(path);
        ASSERT_TRUE(r.make());
        const testsupport::PipeWatchdog watchdog(path);
        // With a limit of 3, "abc" is read and "abcd" refused; the link points at a 3-byte regular
        // file yet is refused, so the path is not followed.
        const FileAtPath at = ReadFileAtPath(path, 3);
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(at.kind, r.kind);
        EXPECT_EQ(at.bytes, r.bytes);
    }
}
