// The one door every reader of case, data, exchange and reference files opens: regular files
// only, and never more of one than its limit.
#include "modelfile.h"
#include "modelheader.h"
#include "regularfile.h"

#include "PeakMemory.h"
#include "casefixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kLimit = 100;

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class Door : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(WriteBytes(Path("small.pmsd"), "610\r\nsmall\r\n"));
        ASSERT_TRUE(WriteBytes(Path("limit.pmsd"), QByteArray(kLimit, 'a')));
        ASSERT_TRUE(WriteBytes(Path("over.pmsd"), QByteArray(kLimit + 1, 'a')));
        ASSERT_TRUE(QFile::link(Path("small.pmsd"), Path("link.pmsd")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero.pmsd")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.pmsd")).constData(), 0600), 0);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pmsd")));
    }
    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(Door, OnlyRegularFilesWithinTheLimitAreRead)
{
    struct Row {
        const char* name;
        qint64 bytes;        // read, or -1 when refused
        const char* reason;  // part of the refusal
    };
    const Row rows[] = {
        {"small.pmsd", 12, ""},
        {"limit.pmsd", kLimit, ""},
        {"link.pmsd", 12, ""},  // a link to a regular file is followed
        {"over.pmsd", -1, "too large"},
        {"zero.pmsd", -1, "is a device"},
        {"pipe.pmsd", -1, "is a pipe"},  // refused at once, not waited on for a writer
        {"folder.pmsd", -1, "is a folder"},
        {"missing.pmsd", -1, "could not be opened"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QByteArray bytes("kept");
        const FileResult read = LoadFileBytes(Path(r.name), kLimit, bytes);
        EXPECT_EQ(read.ok, r.bytes >= 0) << read.message.toStdString();
        if (r.bytes >= 0) {
            EXPECT_EQ(bytes.size(), r.bytes);
        } else {
            EXPECT_EQ(bytes, QByteArray("kept"));
            EXPECT_TRUE(read.message.contains(QLatin1String(r.reason))) << read.message.toStdString();
            EXPECT_TRUE(read.message.contains(QLatin1String(r.name)));
        }
    }
}

// A regular file whose size says 0 but holds more (as the kernel's own files do) is read no
// further than one byte past the limit, and refused.
TEST(RegularFile, AFileLargerThanItsSizeSaysIsReadOnlyToTheLimit)
{
    QByteArray bytes;
    const FileResult small = LoadFileBytes(QStringLiteral("/proc/self/maps"), kLimit, bytes);
    EXPECT_FALSE(small.ok);
    EXPECT_TRUE(small.message.contains(QStringLiteral("too large")));
    const FileResult whole = LoadFileBytes(QStringLiteral("/proc/self/maps"), 1 << 24, bytes);
    EXPECT_TRUE(whole.ok);
    EXPECT_GT(bytes.size(), kLimit);
    EXPECT_TRUE(bytes.endsWith('\n'));
}

// The readers of whole case files and of the Open dialog's preview go through the same door:
// a device behind a case file's name costs nothing.
TEST_F(Door, EveryCaseReaderRefusesADeviceOrAPipe)
{
    for (const char* name : {"zero.pmsd", "pipe.pmsd", "folder.pmsd"}) {
        SCOPED_TRACE(name);
        const peakmemory::PeakRise rise;
        ModelState state = DefaultState();
        const ModelState before = state;
        qint16 dataType = 7;
        const FileResult whole = ReadModelFile(state, Path(name), dataType, false);
        qint64 scanned = -1;
        const FileResult header = ReadModelFileHeader(state, Path(name), dataType, &scanned);
        EXPECT_FALSE(whole.ok);
        EXPECT_FALSE(header.ok);
        EXPECT_TRUE(whole.message.contains(QStringLiteral("not a file PERM-SIM can read")))
            << whole.message.toStdString();
        EXPECT_EQ(header.message, whole.message);
        EXPECT_EQ(scanned, -1);
        EXPECT_TRUE(state == before);
        EXPECT_EQ(dataType, 7);
        if (rise.Valid()) {
            EXPECT_LT(rise.Bytes(), 20LL << 20);
        }
    }
}

namespace {

// A long case in two versions of the same size that differ at the head (the comment), in the
// middle (amounts) and at the end (cumulative AUC).
QByteArray CaseVersion(char version)
{
    ModelState s = SimulationCase(3000, 50);
    s.CaseComment = QStringLiteral("Rewritten case, version %1").arg(QLatin1Char(version));
    const double fraction = version == 'A' ? 0.25 : 0.75;
    for (std::size_t j = 0; j < s.TimePoints.size(); ++j) {
        s.AmountA[j] = double(j) + fraction;
        s.CumAucC[j] = double(j) + fraction;
    }
    QByteArray bytes;
    EXPECT_TRUE(BuildModelFile(s, true, bytes).ok);
    return bytes;
}

// Another program rewriting `path` over and over until `stop`, alternately with each of
// `versions`: cut to nothing, cut to half, or overwritten in place, and written in pieces. The
// first byte is written last, so that the file reads as a case only once a version is whole.
// Each rewrite waits for the next read to start (`reads` counts them), so that it falls into
// that read.
void RewriteUntil(const QString& path, const QByteArray (&versions)[2], const std::atomic<int>& reads,
                  const std::atomic<bool>& stop)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    constexpr qsizetype kPiece = 256 * 1024;
    for (int round = 0; fd >= 0 && !stop; ++round) {
        for (const int seen = reads; !stop && reads == seen;)
            std::this_thread::yield();
        const QByteArray& bytes = versions[round % 2];
        const int way = round % 3;
        bool written = (way == 2 || ::ftruncate(fd, way == 0 ? 0 : bytes.size() / 2) == 0)
                       && ::pwrite(fd, "X", 1, 0) == 1;
        for (qsizetype at = 1; written && at < bytes.size() && !stop; at += kPiece) {
            const qsizetype n = std::min(kPiece, bytes.size() - at);
            written = ::pwrite(fd, bytes.constData() + at, std::size_t(n), at) == n;
        }
        if (!written || ::pwrite(fd, bytes.constData(), 1, 0) != 1)
            std::_Exit(3);
    }
    if (fd < 0)
        std::_Exit(3);
    ::close(fd);
}

// Reads a case file while another thread rewrites it, whole and as the Open dialog previews
// it, until a read was refused for the change (at least 30 reads, at most 2000). Every read
// gives one version exactly or is refused leaving the case as it was. Exits with 0 when that
// held and a read was refused for the change.
[[noreturn]] void ReadWhileRewritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rewritten.pmsd"));
    const QByteArray versions[2] = {CaseVersion('A'), CaseVersion('B')};
    ModelState whole[2];
    ModelState header[2];
    for (int v = 0; v < 2; ++v) {
        whole[v] = header[v] = DefaultState();
        qint16 type = 0;
        if (!ReadModelBytes(whole[v], View(versions[v]), type, false).ok
            || !ReadModelBytes(header[v], View(versions[v]), type, true).ok || !WriteBytes(path, versions[v]))
            std::_Exit(2);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    std::thread writer(RewriteUntil, path, std::cref(versions), std::cref(started), std::cref(stop));
    const ModelState before = DefaultState();
    int reads = 0;
    int versionRead = 0;
    int changed = 0;
    int wrong = 0;
    for (; reads < 2000 && (reads < 30 || changed == 0); ++reads) {
        ++started;
        const bool headerOnly = reads % 4 == 3;
        ModelState state = before;
        qint16 type = 9;
        const FileResult read = headerOnly ? ReadModelFileHeader(state, path, type)
                                           : ReadModelFile(state, path, type, false);
        const ModelState(&versionsRead)[2] = headerOnly ? header : whole;
        const bool refusedKeepingTheCase = !read.ok && !read.message.isEmpty() && state == before && type == 9;
        if (read.ok && (state == versionsRead[0] || state == versionsRead[1]))
            ++versionRead;
        else if (!refusedKeepingTheCase)
            ++wrong;
        else if (read.message.endsWith(QStringLiteral("changed while it was being read; try again")))
            ++changed;
    }
    stop = true;
    writer.join();
    dir.remove();
    std::fprintf(stderr, "reads %d, a version read %d, refused as changed %d, wrong %d\n", reads, versionRead, changed,
                 wrong);
    std::_Exit(wrong == 0 && changed > 0 ? 0 : 1);
}

}  // namespace

// A case file that another program cuts short and rewrites while it is read is refused with a
// message; the process lives on (its exit status, not a signal, ends it).
TEST(RegularFile, AFileRewrittenWhileItIsReadIsRefusedAndTheProcessLives)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadWhileRewritten(), ::testing::ExitedWithCode(0), "wrong 0");
}
