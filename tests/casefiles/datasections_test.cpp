// The observed-data table and the data-type sections of data files.
#include "datasections.h"

#include "casefixtures.h"
#include "exchangefiles.h"
#include "modelfile.h"
#include "replicatecell.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// A pharmacodynamic data file whose one replicate row is `row`, with three columns.
QByteArray FileWithReplicateRow(const QByteArray& row)
{
    return "610\r\nrow test\r\n5,1,3,4\r\n0,0,3,0\r\n0,0,0,0\r\n" + row + "\r\n0,0,0\r\n0,0\r\n";
}

QByteArray Bytes(const ModelState& state)
{
    QByteArray bytes;
    EXPECT_TRUE(BuildModelFile(state, true, bytes).ok);
    return bytes;
}

}  // namespace

TEST(DataSections, ReplicateRowsFollowTheFieldRules)
{
    const double empty = kEmptyReplicate;
    struct Row {
        QByteArray line;
        double time;
        double values[4];  // three columns and the spare one
    };
    const Row rows[] = {
        {"0.5,12,-1,13.5", 0.5, {12, empty, 13.5, 0}},
        {"2,,7", 2, {0, 7, 0, 0}},
        {"2", 2, {0, 0, 0, 0}},
        {"", 0, {0, 0, 0, 0}},
        {"1,2,3,4,5", 1, {2, 3, 4, 5}},               // the spare column takes one more
        {"-1,-1.0,-1e0,-1", -1, {-1, -1, empty, 0}},  // only the field "-1" is empty
        {"3, 4 ,1.23457e-005", 3, {4, 1.23457e-5, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        ModelState s = DefaultState();
        qint16 type = 0;
        const FileResult result = ReadModelBytes(s, View(FileWithReplicateRow(row.line)), type, false);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(s.RepTime, std::vector<double>{row.time});
        ASSERT_EQ(s.RepValue.Extent1(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(s.RepValue(0, k), row.values[k]) << "column " << k;
    }
    for (const char* bad : {"1,2,3,4,5,6", "1,x", "1,2;3", "nan,1", "1,inf"}) {
        SCOPED_TRACE(bad);
        ModelState s = DefaultState();
        qint16 type = 0;
        EXPECT_FALSE(ReadModelBytes(s, View(FileWithReplicateRow(bad)), type, false).ok);
    }
}

TEST(DataSections, NumbersIgnoreTheUserLocale)
{
    // A comma locale must change nothing in the file: "." stays the decimal point.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // The C library's comma locale where the machine has one, and Qt's always.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ModelState s = DataCase(5);
    const QByteArray bytes = Bytes(s);
    ModelState read = DefaultState();
    read.DataType = 0;
    const FileResult result = ReadModelBytes(read, View(bytes), read.DataType, false);
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(bytes.contains("\r\n0.3333333333333333,30,30.142857142857142,-1.0\r\n"));
    EXPECT_EQ(read.RepTime[2], 1.0 / 3);
    EXPECT_EQ(read.EffectValues[3], 2.0 / 3);
}

TEST(DataSections, PharmacokineticsWithoutDeconvolutionRowsKeepsOne)
{
    ModelState s = DataCase(3, 0);
    s.DataCount2 = 0;
    const QByteArray bytes = Bytes(s);
    EXPECT_EQ(s.DataCount2, 0);
    // A case stored in its file counts the row as the file does, and writes the same bytes.
    ModelState stored = s;
    NormaliseCaseForFile(stored, true);
    EXPECT_EQ(stored.DataCount2, 1);
    EXPECT_EQ(Bytes(stored), bytes);
    // The count is written as the 1 a read makes of 0, on D2 and before the one row.
    EXPECT_TRUE(bytes.contains("\r\n0,1,3,0\r\n3,1,3,0\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n0.3333333333333333\r\n1\r\n0,0.5,0.1,10\r\n"));
    ModelState read = DefaultState();
    read.DataType = 0;
    ASSERT_TRUE(ReadModelBytes(read, View(bytes), read.DataType, false).ok);
    EXPECT_EQ(read.DataCount2, 1);
    EXPECT_EQ(read.AmountA, (std::vector<double>{10, 0}));
}

// A transdermal data file whose block of areas is not one value for each row of the mean table
// is refused naming that block and the line it begins on, not the row count or the deconvolution
// table its values run into; a file whose areas fit is read as before, whatever its lines.
TEST(DataSections, AnAucBlockOfAnotherLengthIsNamed)
{
    ModelState s = DataCase(3, 0);
    s.DataCount2 = 0;
    s.CumAucA = {0, 0.1, 0.2, 1.0 / 3};
    const QByteArray areas = "0\r\n0.1\r\n0.2\r\n0.3333333333333333\r\n";
    const QByteArray countAndRow = "1\r\n0,0.5,0.1,10\r\n";
    const QByteArray bytes = Bytes(s);
    ASSERT_TRUE(bytes.endsWith(areas + countAndRow));
    const qsizetype start = bytes.size() - areas.size() - countAndRow.size();
    const QByteArray head = bytes.left(start);
    // The line the areas begin on.
    const qsizetype areasLine = head.count('\n') + 1;
    const QByteArray aucBlock = ": the cumulative AUC holds %1 values instead of 4, one for each row of the mean table";
    struct Row {
        const char* what;
        QByteArray tail;   // from the first area to the end of the file
        const char* told;  // the end of the message; empty: the file is read
        bool atAreas;      // the line told is the first area's
    };
    const Row rows[] = {
        {"an area too few", "0\r\n0.1\r\n0.2\r\n" + countAndRow, "3", true},
        {"an area too many, a whole number", areas + "7\r\n" + countAndRow, "5", true},
        {"an area too many", areas + "0.5\r\n" + countAndRow, "5", true},
        {"two areas too many", areas + "0.5\r\n0.6\r\n" + countAndRow, "6", true},
        {"the areas, then a row count the file cannot hold", areas + "9\r\n0,0.5,0.1,10\r\n",
         ": the deconvolution table: the rest of the file cannot hold that many values", false},
        {"the areas on one line", "0,0.1,0.2,0.3333333333333333\r\n" + countAndRow, "", false},
        {"the areas as written", areas + countAndRow, "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QByteArray file = head + r.tail;
        ModelState read = DefaultState();
        read.DataType = 0;
        const FileResult result = ReadModelBytes(read, View(file), read.DataType, false);
        if (*r.told == '\0') {
            ASSERT_TRUE(result.ok) << result.message.toStdString();
            EXPECT_EQ(read.CumAucA, s.CumAucA);
            EXPECT_EQ(read.AmountA, (std::vector<double>{10, 0}));
            continue;
        }
        ASSERT_FALSE(result.ok);
        const QString told = r.atAreas ? QStringLiteral("line %1").arg(areasLine)
                                             + QString::fromLatin1(aucBlock).arg(QLatin1String(r.told))
                                       : QString::fromLatin1(r.told);
        EXPECT_TRUE(result.message.endsWith(told)) << result.message.toStdString();
    }
}

// A transdermal case holds a cumulative AUC only once one is formed for its data. One not
// formed (never formed for the data on the sheet, kept by no file of an earlier version, marked
// by the engine as not formed, or areas that cannot be those of the data) is filed as the
// engine marks it, -1 a point, never as areas of 0, and is read back as not formed; an AUC
// formed is filed as it stands.
TEST(DataSections, AnAucNotFormedIsFiledAsNotFormed)
{
    struct Row {
        const char* what;
        std::function<ModelState()> make;
        std::vector<double> filed;
    };
    // The case's blood concentrations are 0, 1e-3, 2e-3 and 1/7 mcg/mL at 0, 0.5, 1/3 and 24 h.
    const auto transdermal = [](std::vector<double> cumulative, std::vector<double> conc = {}) {
        return [cumulative, conc] {
            ModelState s = DataCase(3, 0);
            s.CumAucA = cumulative;
            if (!conc.empty())
                s.BloodConcA = conc;
            return s;
        };
    };
    const auto notFormed = std::vector<double>(4, -1.0);
    const Row rows[] = {
        {"an AUC of every point", transdermal({0, 0.1, 0.2, 1.0 / 3}), {0, 0.1, 0.2, 1.0 / 3}},
        {"no drug in the blood: areas of 0", transdermal({0, 0, 0, 0}, {0, 0, 0, 0}), {0, 0, 0, 0}},
        {"drug in the blood: areas of 0 of an earlier version", transdermal({0, 0, 0, 0}), notFormed},
        {"drug in the blood: a last area of 0", transdermal({0, 0.1, 0.2, 0}), notFormed},
        {"drug from the origin to the first point only: areas of 0",
         [] {
             ModelState s = DataCase(3, 0);
             s.LastTimeIndex = 0;
             s.TimePoints = {0.5};
             s.BloodConcA = {2};
             s.DataError = {0};
             s.CumAucA = {0};
             return s;
         },
         {-1}},
        {"an area below the one before", transdermal({0, 0.2, 0.1, 1.0 / 3}), notFormed},
        {"an AUC never formed for the data", transdermal({0}), notFormed},
        {"an AUC of the first two points only", transdermal({0, 0.1}), notFormed},
        {"an AUC the engine could not form", transdermal(notFormed), notFormed},
        // Saved by the version before the AUC was formed on a change of route: bolus data turned
        // to the transdermal route, 80 e^-1.5t + 20 e^-0.2t ng/mL from 0.1 to 24 h, areas of 0.
        {"transdermal data filed with areas of 0",
         [] {
             ModelState s = DefaultState();
             qint16 dataType = 0;
             EXPECT_TRUE(ReadModelFile(s, DataFile("transdermal_auc_zeros.pmdt"), dataType, false).ok);
             s.DataType = dataType;
             EXPECT_EQ(s.CumAucA, std::vector<double>(12, 0.0));
             return s;
         },
         std::vector<double>(12, -1.0)},
        // Version 4.10 kept no AUC of its two points, 0 and 2 mcg/mL at 0 and 4 h.
        {"transdermal data of version 4.10",
         [] {
             ModelState s = DefaultState();
             qint16 dataType = 0;
             EXPECT_TRUE(ReadModelFile(s, DataFile("legacy/v410_data_pk.pmdt"), dataType, false).ok);
             s.DataType = dataType;
             return s;
         },
         {-1, -1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState stored = r.make();
        ASSERT_EQ(stored.PkRoute, 0);
        const bool formed = r.filed.front() >= 0;
        EXPECT_EQ(PkAucAnalysed(stored), formed);
        NormaliseCaseForFile(stored, true);
        EXPECT_EQ(stored.CumAucA, r.filed);
        ModelState read = DefaultState();
        read.DataType = 0;
        ASSERT_TRUE(ReadModelBytes(read, View(Bytes(stored)), read.DataType, false).ok);
        EXPECT_EQ(read.CumAucA, r.filed);
        EXPECT_EQ(PkAucAnalysed(read), formed);
    }
}

TEST(DataSections, SectionLengthsFollowTheDataType)
{
    // Lines after the 3 header lines, D1, D2 and the four replicate rows.
    const int table = 3 + 2 + 4;
    struct Row {
        const char* name;
        ModelState state;
        int lines;
    };
    Row rows[] = {
        // 2 set-2 rows, settings, 4 + 2 means, maxima, counts, 2 + 0 windows,
        // choices, 2 estimation lines, count, 3 course rows.
        {"skin permeation", DataCase(1), 2 + 1 + 4 + 2 + 1 + 1 + 2 + 1 + 2 + 1 + 3},
        // settings, 4 means, maxima, diffusivity, 4 fitted, 51 curve, summary, flag.
        {"matrix release", DataCase(2), 1 + 4 + 1 + 1 + 4 + 51 + 1 + 1},
        // settings, 4 means, maxima, 9 coefficients, 4 AUC, count, 2 rows.
        {"pharmacokinetics, transdermal", DataCase(3, 0), 2 + 4 + 1 + 9 + 4 + 1 + 2},
        // ... then 9 model parameters, 4 fitted, 51 curve, summary, flag.
        {"pharmacokinetics, oral", DataCase(3, 3), 2 + 4 + 1 + 9 + 9 + 4 + 51 + 1 + 1},
        {"drug distribution in skin", DataCase(4), 1 + 4 + 1 + 1 + 4 + 51 + 1 + 1},
        {"pharmacodynamics", DataCase(5), 4 + 1},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(int(Bytes(row.state).count("\r\n")), table + row.lines);
    }
}

TEST(DataSections, MeanTableCountsAreCheckedBeforeSizing)
{
    // D2 announces 30000 mean rows; the file holds four.
    ModelState s = DataCase(4);
    QByteArray bytes = Bytes(s);
    bytes.replace("\r\n3,0,3,0\r\n", "\r\n30000,0,3,0\r\n");
    ModelState read = DefaultState();
    const ModelState before = read;
    qint16 type = 0;
    const FileResult result = ReadModelBytes(read, View(bytes), type, false);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("mean table")));
    EXPECT_TRUE(read == before);
}
