// Damaged and hostile files of the earlier versions: each is refused with a message, and the
// case that was open stays exactly as it was.
#include "legacy_support.h"

#include "modelfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kFixtures[] = {
    "v52_sim.pmsd",
    "v50_sim.pmsd",
    "v51_data_invitro.pmdt",
    "v51_data_pk.pmdt",
    "v50_data_pkfit.pmdt",
    "v52_data_pkfit.pmdt",
    "v50_data_distribution.pmdt",
    "v52_data_pd.pmdt",
    "v410_sim.pmsd",
    "v400_sim.pmsd",
    "v400_data_invitro.pmdt",
    "v410_data_pk.pmdt",
    "v410_data_pd.pmdt",
    "v300_sim.pmsd",
    "v300_data_invitro.pmdt",
    "v200_sim.pmsd",
    "v200_data_pk.pmdt",
    "v100_sim.pmsd",
    "v112_sim.pmsd",
    "v110_data_invitro.pmdt",
    "v112_data_invitro.pmdt",
    "v100_data_pk.pmdt",
    "v0_keyword_sim.pmsd",
    "v0_numeric_sim.pmsd",
    "v0_numeric_data.pmdt",
};

QList<QByteArray> Lines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Reads `bytes` as a file named `name` over a previous case; expects a refusal whose message
// holds `reason` and a case left untouched.
void ExpectRefused(const char* name, const QByteArray& bytes, const char* reason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const ModelState before = PreviousCase();
    ModelState state = before;
    qint16 dataType = 9;
    const FileResult read = ReadModelFile(state, path, dataType, false);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.message.contains(QString::fromLatin1(reason))) << read.message.toStdString();
    EXPECT_TRUE(state == before);
    EXPECT_EQ(dataType, 9);
}

TEST(LegacyHostileFiles, TruncatedFilesAreRefused)
{
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const QList<QByteArray> lines = Lines(LegacyFixture(name));
        for (const qsizetype kept : {lines.size() - 1, lines.size() / 2, qsizetype(5)}) {
            SCOPED_TRACE(kept);
            ExpectRefused(name, lines.mid(0, kept).join('\n') + '\n', "could not be read");
        }
    }
}

struct Damage {
    const char* file;
    int line;  // 1-based line replaced by `text`
    const char* text;
    const char* reason;
};

const Damage kDamages[] = {
    {"v52_sim.pmsd", 6, "48,32767,0", "the dose count"},  // more doses than lines
    {"v52_sim.pmsd", 6, "48,-2,0", "the dose count"},
    {"v52_sim.pmsd", 47, "0,3600,1", "the mesh count"},
    {"v52_sim.pmsd", 47, "20000,3600,1", "the mesh count"},
    {"v52_sim.pmsd", 47, "2,3600,30000", "the results block"},  // times the file lacks
    {"v52_sim.pmsd", 9, "0.005,7,1e-10,2,10000,2,9000,2,2", "thickness unit"},
    {"v52_sim.pmsd", 3, "0,4,3,0", "mode 4"},
    {"v51_data_invitro.pmdt", 4, "0,0,30000", "replicate column count"},
    {"v51_data_invitro.pmdt", 5, "2,1,-1,1", "replicate row count"},
    {"v51_data_invitro.pmdt", 5, "2,1,20000,1", "replicate row count"},
    {"v51_data_invitro.pmdt", 3, "1,1,3,9", "data category 9"},
    {"v51_data_invitro.pmdt", 20, "5,0", "chosen regression"},
    {"v51_data_invitro.pmdt", 7, "1,10.5,12,13,14", "more than 3 values"},
    // A table whose count stands for another number of rows than it holds, an AUC block of another
    // length than the mean table (two points) and a short line of coefficients are named, with
    // the line they begin on, whatever the values that follow: read item by item, the surplus
    // rows were left unread, and an area too many became the deconvolution count.
    {"v51_data_invitro.pmdt", 25, "1,0.9\n2,0.8",
     "line 24: the Cs time course holds 3 rows instead of the 2 rows of a count of 0"},  // a stored 0 is 1
    {"v51_data_invitro.pmdt", 23, "2",
     "line 24: the Cs time course holds 2 rows instead of the 3 rows of a count of 2"},
    {"v51_data_invitro.pmdt", 25, "1,0.9\n\nend", "line 27: the file goes on after the Cs time course"},
    {"v51_data_pk.pmdt", 15, "0.5,1,2,50\n1,1,2,50",
     "line 15: the deconvolution table holds 2 rows instead of the 1 row of a count of 0"},
    {"v51_data_pk.pmdt", 14, "3", "line 15: the deconvolution table holds 1 row instead of the 3 rows of a count of 3"},
    {"v51_data_pk.pmdt", 13, "4\n0",
     "line 12: the cumulative AUC holds 3 values instead of 2, one for each row of the mean table"},
    {"v51_data_pk.pmdt", 13, "", "line 12: the cumulative AUC holds 1 value instead of 2, one for each row"},
    {"v51_data_pk.pmdt", 11, "1,2,3,4,5,6,7", "line 11: the line of the coefficients holds 7 values instead of 8"},
    {"v50_data_pk.pmdt", 12, "4\n8",
     "line 11: the cumulative AUC holds 3 values instead of 2, one for each row of the mean table"},
    {"v50_data_pk.pmdt", 12, "", "line 11: the cumulative AUC holds 1 value instead of 2, one for each row"},
    {"v50_data_pk.pmdt", 12, "4\nend", "line 13: the file goes on after the cumulative AUC"},
    {"v410_data_pk.pmdt", 4, "7", "data category 7"},
    {"v410_sim.pmsd", 6, "24,-8,0", "application duration"},
    {"v410_sim.pmsd", 45, "24,5,1e308,0,0,0,0,0.5,10", "not a finite number"},  // AUC overflows
    {"v52_sim.pmsd", 4, "2,1", "do not belong together"},                       // code 2 is 2-layer
    {"v300_sim.pmsd", 2, "\"x\",5,\"y\"", "mode 5"},
    {"v300_sim.pmsd", 17, "maybe,2", "truth value"},
    {"v200_sim.pmsd", 77, "0", "output time count"},
    {"v200_sim.pmsd", 77, "30000", "time course"},
    {"v200_sim.pmsd", 2, "9", "model type"},
    {"v100_sim.pmsd", 7, "0", "dose count"},                        // total length / 0
    {"v100_sim.pmsd", 20, "0", "output interval"},                  // length / interval 0
    {"v112_data_invitro.pmdt", 5, "0", "replicate column count"},   // count - 1 = -1
    {"v110_data_invitro.pmdt", 5, "50", "replicate column count"},  // ten values a row
    {"v0_keyword_sim.pmsd", 1, "Hello", "not a PERM-SIM"},          // any text file
    {"v0_keyword_sim.pmsd", 1, "intact", "not a PERM-SIM"},
    {"v0_numeric_sim.pmsd", 1, "12", "model type"},
    {"v0_numeric_sim.pmsd", 1, "620", "format 620"},
};

TEST(LegacyHostileFiles, ImpossibleCountsIndexesAndCodesAreRefused)
{
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(std::string(damage.file) + " line " + std::to_string(damage.line) + ": " + damage.text);
        QList<QByteArray> lines = Lines(LegacyFixture(damage.file));
        ASSERT_LT(damage.line - 1, lines.size());
        lines[damage.line - 1] = damage.text;
        ExpectRefused(damage.file, lines.join('\n') + '\n', damage.reason);
    }
}

// Versions 2.00, 1.xx and the oldest layouts do not store their mode: the extension decides.
TEST(LegacyHostileFiles, DataFileWithoutStoredModeIsNotOpenedAsSimulation)
{
    const QByteArray bytes = LegacyFixture("v200_data_pk.pmdt");
    ExpectRefused("v200_data_pk.pmsd", bytes, "the dose count");
    ModelState state = PreviousCase();
    qint16 dataType = 0;
    ASSERT_TRUE(ReadLegacyFixture("v200_data_pk.pmdt", state, dataType).ok);
    EXPECT_EQ(dataType, 3);
    ModelState upper = PreviousCase();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("OLD.PMDT"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(ReadModelFile(upper, path, dataType, false).ok);
    EXPECT_EQ(upper.CaseMode, 1);
}

}  // namespace
