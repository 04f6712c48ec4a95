// Damaged and hostile files of the earlier versions: each is refused with a message, and the
// case that was open stays exactly as it was.
#include "legacy_support.h"

#include "casefixtures.h"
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
    {"v51_data_invitro.pmdt", 4, "0,0,0", "line 6: a replicate row holds more than 1 value (a file"},
    // The blocks that end a data file are measured by their items, whatever the line breaks: a table
    // whose count stands for another number of rows than it holds, an AUC block of another length
    // than the mean table (two points), coefficients too few, a count left out and coefficient or
    // model-parameter blocks of a compartment fit of another length are named, with the line they
    // begin on or the line of the first surplus item, whatever the values that follow: read item by
    // item alone, the surplus rows were left unread, an area too many became the deconvolution
    // count, and a coefficient too many was read as the next value, every value after it shifted.
    {"v51_data_invitro.pmdt", 25, "1,0.9\n2,0.8",
     "line 26: the file goes on after the Cs time course, 2 values a row for the 2 rows, 0 to 1, of its count of 0 "
     "(a count of 0 is taken as 1, the index of the last row)"},
    {"v51_data_invitro.pmdt", 23, "2",
     "line 24: the Cs time course holds 4 values instead of 6, 2 values a row for the 3 rows, 0 to 2, of its count "
     "of 2 (the index of the last row)"},
    {"v51_data_invitro.pmdt", 25, "1,0.9\n\nend", "line 27: the file goes on after the Cs time course"},
    {"v51_data_invitro.pmdt", 23, "",
     "line 24: the Cs time course length is missing: the Cs time course begins here without it, 4 values in rows "
     "of 2"},
    {"v51_data_pk.pmdt", 15, "0.5,1,2,50\n1,1,2,50",
     "line 16: the file goes on after the deconvolution table, 4 values a row for the 1 row of its count of 0 (no "
     "rows are kept as one row of zeros)"},
    {"v51_data_pk.pmdt", 14, "3",
     "line 15: the deconvolution table holds 4 values instead of 12, 4 values a row for the 3 rows of its count of 3"},
    {"v51_data_pk.pmdt", 14, "",
     "line 15: the deconvolution row count is missing: the deconvolution table begins here without it, 4 values in "
     "rows of 4"},
    {"v51_data_pk.pmdt", 13, "4\n0",
     "line 11: the coefficients and the cumulative AUC hold 11 values instead of 10, 8 coefficients and one area "
     "for each row of the mean table"},
    {"v51_data_pk.pmdt", 13, "", "line 11: the coefficients and the cumulative AUC hold 9 values instead of 10"},
    {"v51_data_pk.pmdt", 11, "1,2,3,4,5,6,7",
     "line 11: the coefficients and the cumulative AUC hold 9 values instead of 10"},
    {"v50_data_pk.pmdt", 12, "4\n8",
     "line 11: the cumulative AUC holds 3 values instead of 2, one area for each row of the mean table"},
    {"v50_data_pk.pmdt", 12, "", "line 11: the cumulative AUC holds 1 value instead of 2, one area for each row"},
    {"v50_data_pk.pmdt", 12, "4\nend", "line 13: the file goes on after the cumulative AUC"},
    {"v52_data_pkfit.pmdt", 19, "9\n10",
     "line 11: the coefficients, the model parameters and the fit hold 127 values instead of 126, 9 coefficients, 9 "
     "model parameters, a fitted value and its error for the 1 row of the mean table, the 51 points of the fitted "
     "curve and the fit's sum of squares, AIC, maximum and error flag"},
    {"v52_data_pkfit.pmdt", 19, "", "line 11: the coefficients, the model parameters and the fit hold 125 values"},
    {"v52_data_pkfit.pmdt", 28, "19\n20", "line 11: the coefficients, the model parameters and the fit hold 127"},
    {"v52_data_pkfit.pmdt", 82, "1\nend", "line 83: the file goes on after the fit"},
    {"v50_data_pkfit.pmdt", 16, "6\n7",
     "line 11: the coefficients, the model parameters and the fit hold 121 values instead of 120, 6 coefficients, 8 "
     "model parameters, the 51 points of the fitted curve and"},
    // An item that is no number among the blocks is told on its own line, not as a count of them.
    {"v50_data_pk.pmdt", 12, "x\n4", "line 12: \"x\" is not a finite number"},
    {"v52_data_pkfit.pmdt", 20, "\x1a\n11", "line 20: \"^Z\" is not a finite number"},
    {"v51_data_invitro.pmdt", 24, "0,1\nx", "line 25: \"x\" is not a finite number"},
    // A line of another length among the two-value lines of a fit, the lines after it as written.
    {"v52_data_pkfit.pmdt", 50, "2,8\n7", "line 51: a line of the fitted curve holds 1 value instead of 2"},
    {"v52_data_pkfit.pmdt", 50, "2,8,1", "line 50: a line of the fitted curve holds 3 values instead of 2"},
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

// A 5.x data file whose last bytes were overwritten by NUL or ^Z bytes, its length kept, lost the end
// of its last item or the line end after it: a mark ends the file only after a line end, so none of
// them reads to a value other than the one written, whatever number of bytes is overwritten, and a
// mark right after an item is told on the item's line.
TEST(LegacyHostileFiles, TailsOverwrittenByEndMarksReadNoOtherValue)
{
    ExpectRefused("v51_data_pk.pmdt", LegacyFixture("v51_data_pk.pmdt").chopped(2) + QByteArray(2, '\0'),
                  "line 15: a NUL follows \"0.5,1,2,5\" where its line should end: the end of the file is damaged");
    for (const char* name :
         {"v50_data_pk.pmdt", "v51_data_pk.pmdt", "v52_data_pkfit.pmdt", "v51_data_invitro.pmdt", "v52_data_pd.pmdt"}) {
        const QByteArray file = LegacyFixture(name);
        ModelState written = PreviousCase();
        qint16 type = 0;
        ASSERT_TRUE(ReadModelBytes(written, View(file), type, false).ok);
        for (const char mark : {'\0', '\x1a'}) {
            for (int bytes = 1; bytes < 40; ++bytes) {
                SCOPED_TRACE(testing::Message() << name << ", " << bytes << " bytes of " << int(mark));
                ModelState read = PreviousCase();
                if (ReadModelBytes(read, View(file.chopped(bytes) + QByteArray(bytes, mark)), type, false).ok)
                    EXPECT_TRUE(read == written);
            }
        }
    }
}

// A 5.2 transdermal file (category 2) of eight points whose deconvolution table has two rows, the
// first 0,33.3333,0,0, read its count and rows from where its areas should end once it lost area
// lines: with four lost, the first row's last 0 as a count of 0 and the second row as the table. A
// count stands only where a line begins, or with its rows after it on its line, so every such file
// is refused naming the coefficients and the areas, the line they begin on and the number they hold.
TEST(LegacyHostileFiles, A52TransdermalFileThatLostAreaLinesIsRefused)
{
    QList<QByteArray> lines = {
        "PERM-SIM(R) 5.2", "transdermal pharmacokinetics", "2,1,3,2", "1,0,1", "7,0,0,0", "0,1", "2"};
    for (int i = 0; i < 8; ++i)
        lines << QByteArray::number(i) + ',' + QByteArray::number(i) + ",0";
    lines << "7,7"
          << "1,2,3,4,5,6,7,8";
    for (int i = 0; i < 8; ++i)
        lines << QByteArray::number(i * i);
    lines << "2"
          << "0,33.3333,0,0"
          << "24,0.0248862,0.124719,104.677";
    ModelState read = PreviousCase();
    qint16 type = 0;
    const QByteArray written = lines.join('\n') + '\n';
    ASSERT_TRUE(ReadModelBytes(read, View(written), type, false).ok);
    EXPECT_EQ(read.CumAucA, (std::vector<double>{0, 1, 4, 9, 16, 25, 36, 49}));
    EXPECT_EQ(read.AmountA[1], 104.677);
    const int areas = 17;  // from 0, the line of the first area
    for (int lost = 1; lost <= 7; ++lost) {
        for (int first = areas; first + lost <= areas + 8; ++first) {
            SCOPED_TRACE(testing::Message() << lost << " lines lost from line " << first + 1);
            QList<QByteArray> damaged = lines;
            damaged.remove(first, lost);
            ExpectRefused("v52_data_pk.pmdt", damaged.join('\n') + '\n',
                          QStringLiteral("line 17: the coefficients and the cumulative AUC hold %1 values instead of "
                                         "16, 8 coefficients and one area for each row of the mean table")
                              .arg(16 - lost)
                              .toLatin1()
                              .constData());
        }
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
