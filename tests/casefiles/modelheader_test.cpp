// The header read of the Open dialog's preview: the head of a file only, whatever the file.
#include "modelfile.h"
#include "modelheader.h"

#include "HostileCases.h"
#include "PeakMemory.h"
#include "casefixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

QByteArray FileOf(ModelState s)
{
    QByteArray bytes;
    EXPECT_TRUE(BuildModelFile(s, true, bytes).ok);
    return bytes;
}

// Feeds `bytes` to a head read in chunks of `chunk` bytes at most.
FileChunkReader ChunksOf(const QByteArray& bytes, qint64 chunk, qint64& offered)
{
    return [&bytes, chunk, &offered](char* buffer, qint64 maxBytes) {
        const qint64 n = std::min({maxBytes, chunk, qint64(bytes.size()) - offered});
        std::copy_n(bytes.constData() + offered, n, buffer);
        offered += n;
        return n;
    };
}

}  // namespace

// The head keeps whole lines with their line ends as they stand, each cut to its first
// 4096 bytes, however the file's bytes arrive.
TEST(FileHead, KeepsWholeLinesCutShortWhateverTheChunks)
{
    const std::string longLine(10000, 'x');
    struct Row {
        const char* name;
        std::string bytes;
        bool ended;
        std::string head;
    };
    const Row rows[] = {
        {"line ends of every kind", "610\r\nab\rc\n\r\nd", false, "610\r\nab\rc\n\r\n"},
        {"the last line once the file ends", "610\r\nab\rc\n\r\nd", true, "610\r\nab\rc\n\r\nd"},
        {"a long line is cut", "1\r\n" + longLine + "\r\n2\r\n", false, "1\r\n" + std::string(4096, 'x') + "\r\n2\r\n"},
        {"an unended long line is not yet a line", "1\r\n" + longLine, false, "1\r\n"},
    };
    for (const Row& r : rows) {
        for (std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(4096), r.bytes.size()}) {
            SCOPED_TRACE(::testing::Message() << r.name << ", chunks of " << chunk);
            FileHead head;
            for (std::size_t at = 0; at < r.bytes.size(); at += chunk)
                head.Add(std::string_view(r.bytes).substr(at, chunk));
            if (r.ended)
                head.End();
            EXPECT_EQ(head.Text(), r.head);
            EXPECT_EQ(head.Scanned(), qint64(r.bytes.size()));
        }
    }
}

// What the preview reads of files of every shape: the header, from at most the head of the file.
TEST(ModelFileHeader, ReadsTheHeaderFromTheHeadOfTheFileOnly)
{
    const QByteArray simulation = FileOf(SimulationCase(2, 10));
    ModelState manyDoses = SimulationCase(2, 10);
    hostile::FillLongestSchedule(manyDoses);
    // 4,096 points of 1,000 replicates: more observed data than a head holds.
    ModelState bigData = DataCase(1);
    hostile::FillReplicates(bigData, 4096, 1000);
    const QByteArray comment(1 << 20, 'c');

    struct Row {
        const char* name;
        QByteArray bytes;
        bool ok;
        QString comment;  // read, or part of the refusal
        qint16 doses;     // of a simulation file read
        qint64 mostScanned;
    };
    const Row rows[] = {
        {"simulation", simulation, true, "Nitroglycerin patch, 3 doses; lag check", 3, kFirstHeadBytes},
        {"32767 doses", FileOf(manyDoses), true, "Nitroglycerin patch, 3 doses; lag check", 32767, kMaxHeadBytes},
        {"data of 4096 x 1000 values", FileOf(bigData), true, "Observed data", 0, kFirstHeadBytes},
        {"comment of 1 MB", hostile::WithComment(simulation, comment), true, QString(256, u'c'), 3, kMaxHeadBytes},
        {"comment past the largest head", hostile::WithComment(simulation, QByteArray(kMaxHeadBytes + 1, 'c')), false,
         "does not end within the first 4 MB", 0, kMaxHeadBytes},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ModelState state;
        const ModelState before = state;
        qint16 dataType = -1;
        qint64 offered = 0;
        qint64 scanned = 0;
        const peakmemory::PeakRise rise;
        const FileResult read = ReadModelHead(state, dataType, false, ChunksOf(r.bytes, 64 * 1024, offered), &scanned);
        const long long peak = rise.Bytes();
        EXPECT_EQ(read.ok, r.ok) << read.message.toStdString();
        EXPECT_EQ(scanned, offered);
        EXPECT_LE(scanned, r.mostScanned);
        if (rise.Valid()) {
            EXPECT_LT(peak, 20LL << 20);
        }
        if (!r.ok) {
            EXPECT_TRUE(read.message.contains(r.comment)) << read.message.toStdString();
            EXPECT_TRUE(state == before);
            continue;
        }
        EXPECT_EQ(state.CaseComment, r.comment);
        EXPECT_EQ(state.FileVersionCode, kModelFileFormat);
        if (r.doses > 0) {
            EXPECT_EQ(dataType, 0);
            EXPECT_EQ(state.ModelChoice.ModelType, 5);
            EXPECT_EQ(state.Schedule.DoseCount, r.doses);
        } else {
            EXPECT_EQ(dataType, 1);
            EXPECT_EQ(state.RepValue.Extent0(), 0u);  // no observed value read
        }
    }
}

// A file of a comment line hundreds of megabytes long, kept sparse on the disk: the header read
// takes no more than its largest head of it and refuses it with the reason.
TEST(ModelFileHeader, AHugeCommentLineCostsNoMoreThanTheLargestHead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge comment.pmsd"));
    ASSERT_TRUE(hostile::WriteSparseComment(path, FileOf(SimulationCase(2, 10)), 300LL << 20));
    ModelState state;
    qint16 dataType = -1;
    qint64 scanned = 0;
    const peakmemory::PeakRise rise;
    const FileResult read = ReadModelFileHeader(state, path, dataType, &scanned);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.message.startsWith(QStringLiteral("\"huge comment.pmsd\" could not be read: ")))
        << read.message.toStdString();
    EXPECT_LE(scanned, kMaxHeadBytes);
    if (rise.Valid()) {
        EXPECT_LT(rise.Bytes(), 20LL << 20);
    }
}
