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

#include <sys/stat.h>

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
