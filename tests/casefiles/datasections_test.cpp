// The observed-data table and the data-type sections of data files.
#include "datasections.h"

#include "casefixtures.h"
#include "exchangefiles.h"
#include "modelfile.h"
#include "replicatecell.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <functional>
#include <optional>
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

// Reads `file` into a data case. Where `told` is not empty the read must be refused saying it,
// the case as it was, and nothing is given; otherwise the read must succeed and gives the case
// read, of the data type the file holds.
std::optional<ModelState> ReadAsTold(const QByteArray& file, const QString& told)
{
    ModelState read = DataCase(5);
    const ModelState before = read;
    qint16 type = 0;
    const FileResult result = ReadModelBytes(read, View(file), type, false);
    if (!told.isEmpty()) {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message.toStdString(), told.toStdString());
        EXPECT_TRUE(read == before);
        return std::nullopt;
    }
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    if (!result.ok)
        return std::nullopt;
    read.DataType = type;
    return read;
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

namespace {

// Transdermal data of 12 points, 1 mcg/mL from 1 to 12 h, with their cumulative AUC worked by
// hand (the triangle from the origin, 0.5 (mcg/mL)*h, then 1 more each hour), and a deconvolution
// of `rows` rows 1/3 h apart from `firstTime`: row r holds 0.1 / (r + 1) mcg/mL i.v., r / 7 mcg/mL
// transdermal and r / 8 % absorbed, so that the first row reads `firstTime`,0.1,0,0.
ModelState TransdermalCase(int rows, double firstTime = 0)
{
    ModelState s = DataCase(3, 0);
    s.LastTimeIndex = 11;
    s.TimePoints.clear();
    s.BloodConcA.assign(12, 1.0);
    s.DataError.assign(12, 0.0);
    s.CumAucA.clear();
    for (int i = 0; i < 12; ++i) {
        s.TimePoints.push_back(i + 1);
        s.CumAucA.push_back(i + 0.5);
    }
    s.DataCount2 = qint16(rows);
    s.DataTime2.clear();
    s.BloodConcB.clear();
    s.BloodConcC.clear();
    s.AmountA.clear();
    for (int r = 0; r < rows; ++r) {
        s.DataTime2.push_back(firstTime + r / 3.0);
        s.BloodConcB.push_back(0.1 / (r + 1));
        s.BloodConcC.push_back(r / 7.0);
        s.AmountA.push_back(r / 8.0);
    }
    return s;
}

// Skin permeation data (those of DataCase(1)) whose Cs time course has `rows` rows 1/6 h apart,
// row r holding 1 / (r + 1) of the surface concentration, so that the first row reads 0,1.
ModelState PermeationCase(int rows)
{
    ModelState s = DataCase(1);
    s.CsCourseCount = qint16(rows - 1);
    s.CsCourseTime.clear();
    s.AmountC.clear();
    for (int r = 0; r < rows; ++r) {
        s.CsCourseTime.push_back(r / 6.0);
        s.AmountC.push_back(1.0 / (r + 1));
    }
    return s;
}

// The lines of a file without their CR LF.
QList<QByteArray> Lines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return lines;
}

QByteArray Joined(const QList<QByteArray>& lines) { return lines.join("\r\n") + "\r\n"; }

}  // namespace

// The blocks that end a transdermal data file (the coefficients, the cumulative AUC, the
// deconvolution row count and table) and a skin permeation data file (the Cs time course count and
// rows) are measured by their items, whatever the line breaks: a line end separates two items as a
// comma does. Every layout of the items reads to the values put in; a file whose blocks do not
// hold nine coefficients and one area for each row of the mean table, or whose table does not hold
// the rows of its count, or that goes on after the table with anything but blanks, line ends and an
// end-of-file mark, is refused naming the block and the line where it begins or where the first
// surplus item stands, whatever the values that follow: read item by item alone, such files read
// their count, an area or a time as something else and opened with rows lost, shifted or left
// unread. The coefficients and the areas are numbers alike, so an item missing from one block
// cannot be told from one missing from the other: the message names both. A count left out, its
// table beginning where it should stand, is named as such. The case read into stays as it was.
TEST(DataSections, ABlockOrTableOfAnotherLengthIsRefusedNamingIt)
{
    // 12 points and 97 rows beginning 0,0.1,0,0; the file's lines, from 0.
    const QList<QByteArray> written = Lines(Bytes(TransdermalCase(97)));
    const int tableStart = int(written.size()) - 97;
    const int countLine = tableStart - 1;
    const int aucStart = countLine - 12;
    const int coefficientStart = aucStart - 9;
    ASSERT_EQ(written[coefficientStart], "1");
    ASSERT_EQ(written[aucStart - 1], "0.3333333333333333");
    ASSERT_EQ(written[aucStart], "0.5");
    ASSERT_EQ(written[countLine], "97");
    ASSERT_EQ(written[tableStart], "0,0.1,0,0");
    // A Cs time course of 97 rows beginning 0,1, its count the last row's index.
    const QList<QByteArray> permeation = Lines(Bytes(PermeationCase(97)));
    const int courseStart = int(permeation.size()) - 97;
    const int courseCount = courseStart - 1;
    ASSERT_EQ(permeation[courseCount], "96");
    ASSERT_EQ(permeation[courseStart], "0,1");
    // Rows past the 97 up to `total`, as many as the file should not hold.
    const auto rowsUpTo = [](int total, const QByteArray& rest) {
        QList<QByteArray> rows;
        for (int r = 97; r < total; ++r)
            rows << QByteArray::number(r) + rest;
        return rows;
    };
    const auto edited = [](const QList<QByteArray>& file, const std::function<void(QList<QByteArray>&)>& edit) {
        QList<QByteArray> lines = file;
        edit(lines);
        return Joined(lines);
    };
    const auto transdermal = [&](const std::function<void(QList<QByteArray>&)>& edit) { return edited(written, edit); };
    const auto withCount = [&](const char* count, int total) {
        return transdermal([&](QList<QByteArray>& lines) {
            lines[countLine] = count;
            lines << rowsUpTo(total, ",0.5,0.25,1");
        });
    };
    const auto withCourseCount = [&](const char* count, int total) {
        return edited(permeation, [&](QList<QByteArray>& lines) {
            lines[courseCount] = count;
            lines << rowsUpTo(total, ",0.5");
        });
    };
    // Lines told are counted from 1.
    const QString coefficientsAndAuc =
        QStringLiteral("line %1: the coefficients and the cumulative AUC hold %2 values instead of 21, 9 coefficients "
                       "and one area for each row of the mean table")
            .arg(coefficientStart + 1);
    // A table of fewer items than its count asks for, told on the line it begins on; one of more,
    // on the line of its first surplus item.
    const auto tableShort = [&](int held, int wanted, const QString& rows) {
        return QStringLiteral("line %1: the deconvolution table holds %2 values instead of %3, 4 values a row for %4")
            .arg(tableStart + 1)
            .arg(held)
            .arg(wanted)
            .arg(rows);
    };
    const auto tableGoesOn = [](int line, const QString& rows) {
        return QStringLiteral("line %1: the file goes on after the deconvolution table, 4 values a row for %2")
            .arg(line)
            .arg(rows);
    };
    const QString zeroRows = QStringLiteral("the 1 row of its count of 0 (no rows are kept as one row of zeros)");
    // The Cs time course's count is the index of its last row.
    const auto courseRows = [](int count) {
        return QStringLiteral("2 values a row for the %1 rows, 0 to %2, of its count of %2 (the index of the last row)")
            .arg(count + 1)
            .arg(count);
    };
    const auto courseShort = [&](int held, int count) {
        return QStringLiteral("line %1: the Cs time course holds %2 values instead of %3, %4")
            .arg(courseStart + 1)
            .arg(held)
            .arg(2 * (count + 1))
            .arg(courseRows(count));
    };
    const auto courseGoesOn = [&](int line, int count) {
        return QStringLiteral("line %1: the file goes on after the Cs time course, %2")
            .arg(line)
            .arg(courseRows(count));
    };
    const auto readsTransdermal = [](const ModelState& read) {
        ASSERT_EQ(read.DataType, 3);
        ASSERT_EQ(read.DataCount2, 97);
        EXPECT_EQ(read.FitCoef, (std::array<double, 9>{1, 2, 3, 4, 5, 6, 7, 8, 1.0 / 3}));
        ASSERT_EQ(read.CumAucA.size(), 12u);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(read.CumAucA[std::size_t(i)], i + 0.5) << i;
        // The table is sized to one row past its count, as the engine's rows are read.
        for (const std::vector<double>* column : {&read.DataTime2, &read.BloodConcB, &read.BloodConcC, &read.AmountA}) {
            ASSERT_EQ(column->size(), 98u);
            EXPECT_EQ(column->back(), 0.0);
        }
        for (int row = 0; row < 97; ++row) {
            const std::size_t i = std::size_t(row);
            EXPECT_EQ(read.DataTime2[i], row / 3.0) << row;
            EXPECT_EQ(read.BloodConcB[i], 0.1 / (row + 1)) << row;
            EXPECT_EQ(read.BloodConcC[i], row / 7.0) << row;
            EXPECT_EQ(read.AmountA[i], row / 8.0) << row;
        }
    };
    const auto readsPermeation = [](const ModelState& read) {
        ASSERT_EQ(read.DataType, 1);
        ASSERT_EQ(read.CsCourseCount, 96);
        ASSERT_EQ(read.CsCourseTime.size(), 97u);
        ASSERT_EQ(read.AmountC.size(), 97u);
        for (int row = 0; row < 97; ++row) {
            const std::size_t i = std::size_t(row);
            EXPECT_EQ(read.CsCourseTime[i], row / 6.0) << row;
            EXPECT_EQ(read.AmountC[i], 1.0 / (row + 1)) << row;
        }
        // The blocks before the course are read as they were written.
        EXPECT_EQ(read.EstimationData.Dsc, 1e-10 / 3);
        EXPECT_EQ(read.RegLagTime[1], 0.5);
    };
    struct Row {
        const char* what;
        QByteArray file;
        QString told;                                        // empty: read
        std::function<void(const ModelState&)> readAs = {};  // what a read holds
    };
    const Row rows[] = {
        {"the AUC a line short", transdermal([&](auto& l) { l.removeAt(aucStart + 11); }), coefficientsAndAuc.arg(20)},
        {"the AUC a whole number too many", transdermal([&](auto& l) { l.insert(countLine, "7"); }),
         coefficientsAndAuc.arg(22)},
        {"the AUC a line short, the table's first time 2",
         [&] {
             QList<QByteArray> lines = Lines(Bytes(TransdermalCase(97, 2)));
             EXPECT_EQ(lines[tableStart], "2,0.1,0,0");
             lines.removeAt(aucStart + 11);
             return Joined(lines);
         }(),
         coefficientsAndAuc.arg(20)},
        {"the AUC a value too many", transdermal([&](auto& l) { l.insert(countLine, "0.25"); }),
         coefficientsAndAuc.arg(22)},
        {"the AUC two lines short", transdermal([&](auto& l) { l.remove(aucStart + 10, 2); }),
         coefficientsAndAuc.arg(19)},
        {"the coefficients a line short", transdermal([&](auto& l) { l.removeAt(coefficientStart + 8); }),
         coefficientsAndAuc.arg(20)},
        {"the coefficients a line short, the table's first time 2",
         [&] {
             QList<QByteArray> lines = Lines(Bytes(TransdermalCase(97, 2)));
             lines.removeAt(coefficientStart);
             return Joined(lines);
         }(),
         coefficientsAndAuc.arg(20)},
        {"the AUC one item short, four areas a line", transdermal([&](auto& l) {
             l.removeAt(aucStart + 11);
             for (int i = 0; i < 3; ++i) {
                 const int areas = i < 2 ? 4 : 3;
                 l[aucStart + i] = l.mid(aucStart + i, areas).join(',');
                 l.remove(aucStart + i + 1, areas - 1);
             }
         }),
         coefficientsAndAuc.arg(20)},
        // A count stands where a line begins, or with its rows after it on its line.
        {"the areas four to a line, the count ending the last of them", transdermal([&](auto& l) {
             for (int i = 0; i < 3; ++i) {
                 l[aucStart + i] = l.mid(aucStart + i, 4).join(',');
                 l.remove(aucStart + i + 1, 3);
             }
             l[aucStart + 2] += ',' + l.takeAt(aucStart + 3);
         }),
         QStringLiteral(
             "line %1: the deconvolution row count should begin its line or be followed there by whole rows, "
             "but \"97\" stands here after other values on its line, without whole rows after it")
             .arg(aucStart + 3)},
        {"the count line missing", transdermal([&](auto& l) { l.removeAt(countLine); }),
         QStringLiteral("line %1: the deconvolution row count is missing: the deconvolution table begins here without "
                        "it, 388 values in rows of 4")
             .arg(countLine + 1)},
        {"a count of 96 over 97 rows", withCount("96", 97),
         tableGoesOn(tableStart + 97, QStringLiteral("the 96 rows of its count of 96"))},
        {"a count of 0 over 97 rows", withCount("0", 97), tableGoesOn(tableStart + 2, zeroRows)},
        {"a count of 32767 over 97 rows", withCount("32767", 97),
         tableShort(388, 131068, QStringLiteral("the 32767 rows of its count of 32767"))},
        {"a count of 96 over 100,000 rows", withCount("96", 100000),
         tableGoesOn(tableStart + 97, QStringLiteral("the 96 rows of its count of 96"))},
        {"a count of 0 over 100,000 rows", withCount("0", 100000), tableGoesOn(tableStart + 2, zeroRows)},
        {"a count of 32767 over 100,000 rows", withCount("32767", 100000),
         tableGoesOn(tableStart + 32768, QStringLiteral("the 32767 rows of its count of 32767"))},
        {"a count of 1 and no row", transdermal([&](auto& l) {
             l[countLine] = "1";
             l.remove(tableStart, 97);
         }),
         tableShort(0, 4, QStringLiteral("the 1 row of its count of 1"))},
        {"a count of 0 and no row", transdermal([&](auto& l) {
             l[countLine] = "0";
             l.remove(tableStart, 97);
         }),
         tableShort(0, 4, zeroRows)},
        {"a row of three values", transdermal([&](auto& l) {
             l[tableStart + 40] = "13.333333333333334,0.0024390243902439024,5.714285714285714";
         }),
         QStringLiteral("line %1: a row of the deconvolution table holds 3 values instead of 4").arg(tableStart + 41)},
        {"the first row of three values", transdermal([&](auto& l) { l[tableStart] = "0,0.1,0"; }),
         QStringLiteral("line %1: a row of the deconvolution table holds 3 values instead of 4").arg(tableStart + 1)},
        {"the table a row short, over two lines a row", transdermal([&](auto& l) {
             l.removeLast();
             for (int r = 0; r < 96; ++r) {
                 const QList<QByteArray> values = l[tableStart + 2 * r].split(',');
                 l[tableStart + 2 * r] = values.mid(0, 2).join(',');
                 l.insert(tableStart + 2 * r + 1, values.mid(2).join(','));
             }
         }),
         tableShort(384, 388, QStringLiteral("the 97 rows of its count of 97"))},
        {"a text after the table", transdermal([&](auto& l) { l << "end"; }),
         tableGoesOn(int(written.size()) + 1, QStringLiteral("the 97 rows of its count of 97"))},
        {"a value after the last row, on its line", transdermal([&](auto& l) { l.last() += ",0"; }),
         tableGoesOn(int(written.size()), QStringLiteral("the 97 rows of its count of 97"))},
        {"a text after an end-of-file mark", Joined(written) + "\x1a" + "end\r\n",
         tableGoesOn(int(written.size()) + 1, QStringLiteral("the 97 rows of its count of 97"))},
        {"as written", Joined(written), QString(), readsTransdermal},
        {"as written, blank lines between the blocks", transdermal([&](auto& l) {
             l.insert(tableStart, "");
             l.insert(countLine, "");
             l.insert(aucStart, "");
             l.insert(coefficientStart, "");
         }),
         QString(), readsTransdermal},
        {"the AUC on one line", transdermal([&](auto& l) {
             const QByteArray areas = l.mid(aucStart, 12).join(',');
             l.remove(aucStart, 12);
             l.insert(aucStart, areas);
         }),
         QString(), readsTransdermal},
        {"the areas two to a line", transdermal([&](auto& l) {
             for (int i = 0; i < 6; ++i) {
                 const QByteArray next = l.takeAt(aucStart + i + 1);
                 l[aucStart + i] += ',' + next;
             }
         }),
         QString(), readsTransdermal},
        {"the areas four to a line", transdermal([&](auto& l) {
             for (int i = 0; i < 3; ++i) {
                 l[aucStart + i] = l.mid(aucStart + i, 4).join(',');
                 l.remove(aucStart + i + 1, 3);
             }
         }),
         QString(), readsTransdermal},
        {"the nine coefficients on one line", transdermal([&](auto& l) {
             const QByteArray coefficients = l.mid(coefficientStart, 9).join(',');
             l.remove(coefficientStart, 9);
             l.insert(coefficientStart, coefficients);
         }),
         QString(), readsTransdermal},
        {"two coefficients on one line", transdermal([&](auto& l) {
             l[coefficientStart] += ",2";
             l.removeAt(coefficientStart + 1);
         }),
         QString(), readsTransdermal},
        {"each deconvolution row over two lines", transdermal([&](auto& l) {
             for (int r = 0; r < 97; ++r) {
                 const QList<QByteArray> values = l[tableStart + 2 * r].split(',');
                 l[tableStart + 2 * r] = values.mid(0, 2).join(',');
                 l.insert(tableStart + 2 * r + 1, values.mid(2).join(','));
             }
         }),
         QString(), readsTransdermal},
        {"the row count and the first row on one line", transdermal([&](auto& l) {
             const QByteArray first = l.takeAt(tableStart);
             l[countLine] += ',' + first;
         }),
         QString(), readsTransdermal},
        {"the row count and three values of the first row on one line", transdermal([&](auto& l) {
             const QList<QByteArray> values = l[tableStart].split(',');
             l[countLine] += ',' + values.mid(0, 3).join(',');
             l[tableStart] = values[3];
         }),
         QString(), readsTransdermal},
        {"the table on one line", transdermal([&](auto& l) {
             const QByteArray table = l.mid(tableStart, 97).join(',');
             l.remove(tableStart, 97);
             l << table;
         }),
         QString(), readsTransdermal},
        {"a NUL after the last row", Joined(written) + QByteArray(1, '\0'), QString(), readsTransdermal},
        {"4 KB of NUL bytes after the last row", Joined(written) + QByteArray(4096, '\0'), QString(), readsTransdermal},
        {"a ^Z after the last row", Joined(written) + "\x1a", QString(), readsTransdermal},
        {"a ^Z right after the last item, then a line end", transdermal([&](auto& l) { l.last() += "\x1a"; }),
         QStringLiteral("line %1: a ^Z follows \"...010309278350515464,13.714285714285714,12\" where its line "
                        "should end: the end of the file is damaged (cut short or overwritten)")
             .arg(written.size())},
        {"the Cs count missing", edited(permeation, [&](auto& l) { l.removeAt(courseCount); }),
         QStringLiteral("line %1: the Cs time course count is missing: the Cs time course begins here without it, "
                        "194 values in rows of 2")
             .arg(courseCount + 1)},
        {"a Cs count of 95 over 97 rows", withCourseCount("95", 97), courseGoesOn(courseStart + 97, 95)},
        {"a Cs count of 97 over 97 rows", withCourseCount("97", 97), courseShort(194, 97)},
        {"a Cs count of 0 over 97 rows", withCourseCount("0", 97),
         QStringLiteral("line %1: the file goes on after the Cs time course, 2 values a row for the 1 row, row 0, of "
                        "its count of 0 (the index of the last row)")
             .arg(courseStart + 2)},
        {"a Cs count of 32767 over 97 rows", withCourseCount("32767", 97), courseShort(194, 32767)},
        {"a Cs count of 96 over 100,000 rows", withCourseCount("96", 100000), courseGoesOn(courseStart + 98, 96)},
        {"a Cs count of 96 and no row", edited(permeation, [&](auto& l) { l.remove(courseStart, 97); }),
         courseShort(0, 96)},
        {"a text after the Cs time course", edited(permeation, [&](auto& l) { l << "end"; }),
         courseGoesOn(int(permeation.size()) + 1, 96)},
        {"a Cs row of three values", edited(permeation, [&](auto& l) { l[courseStart + 5] += ",1"; }),
         QStringLiteral("line %1: a row of the Cs time course holds 3 values instead of 2").arg(courseStart + 6)},
        {"the last Cs row of three values", edited(permeation, [&](auto& l) { l.last() += ",1"; }),
         courseGoesOn(int(permeation.size()), 96)},
        {"the Cs time course as written", Joined(permeation), QString(), readsPermeation},
        {"the Cs time course after a blank line", edited(permeation, [&](auto& l) { l.insert(courseStart, ""); }),
         QString(), readsPermeation},
        {"the Cs rows on one line",
         edited(permeation,
                [&](auto& l) {
                    const QByteArray rows = l.mid(courseStart, 97).join(',');
                    l.remove(courseStart, 97);
                    l << rows;
                }),
         QString(), readsPermeation},
        {"the Cs count and its rows on one line",
         edited(permeation,
                [&](auto& l) {
                    const QByteArray rows = l.mid(courseCount, 98).join(',');
                    l.remove(courseCount, 98);
                    l << rows;
                }),
         QString(), readsPermeation},
        {"the Cs count and the first time on one line",
         edited(permeation,
                [&](auto& l) {
                    l[courseCount] += ",0";
                    l[courseStart] = "1";
                }),
         QString(), readsPermeation},
        {"a ^Z after the Cs time course", Joined(permeation) + "\x1a", QString(), readsPermeation},
        {"NUL bytes after the Cs time course", Joined(permeation) + QByteArray(3, '\0'), QString(), readsPermeation},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (const std::optional<ModelState> read = ReadAsTold(r.file, r.told))
            r.readAs(*read);
    }
}

namespace {

// The transdermal data of TransdermalCase with a deconvolution of two rows as the program gives
// them: 0 h, 33.3333 mcg/mL i.v., nothing transdermal or absorbed; then 24 h, 0.0248862 and
// 0.124719 mcg/mL, 104.677 % absorbed. The file's lines from 1: 25 to 33 the coefficients, 34 to
// 45 the areas, 46 the count, 47 and 48 the rows.
ModelState TwoRowDeconvolution()
{
    ModelState s = TransdermalCase(2);
    s.DataTime2 = {0, 24};
    s.BloodConcB = {33.3333, 0.0248862};
    s.BloodConcC = {0, 0.124719};
    s.AmountA = {0, 104.677};
    return s;
}

}  // namespace

// A data file whose last bytes were overwritten by NUL or ^Z bytes, its length kept (as a torn write,
// a copy or a disk image leaves it), lost the end of its last item or the line end after it; read
// with the marks taken as the end of the file, its last value came out cut short ("104.677" as "10"
// under seven NUL bytes) without a word. A mark ends the file only after a line end: one right
// after an item, or after it and blanks, is refused on the item's line, so no file of any data type
// reads to a value other than the one written, whatever number of bytes is overwritten.
TEST(DataSections, ATailOverwrittenByEndMarksIsRefusedOnItsLine)
{
    const QByteArray transdermal = Bytes(TwoRowDeconvolution());
    ASSERT_TRUE(transdermal.endsWith("\r\n24,0.0248862,0.124719,104.677\r\n"));
    const auto overwritten = [](const QByteArray& file, int bytes, char mark) {
        return file.left(file.size() - bytes) + QByteArray(bytes, mark);
    };
    const QString damaged =
        QStringLiteral("line 48: %1 follows \"%2\" where its line should end: the end of the file is damaged (cut "
                       "short or overwritten)");
    struct Row {
        const char* what;
        QByteArray file;
        QString told;
    };
    const Row rows[] = {
        {"7 bytes NULed", overwritten(transdermal, 7, '\0'),
         damaged.arg(QStringLiteral("a NUL"), QStringLiteral("24,0.0248862,0.124719,10"))},
        {"3 bytes NULed", overwritten(transdermal, 3, '\0'),
         damaged.arg(QStringLiteral("a NUL"), QStringLiteral("24,0.0248862,0.124719,104.67"))},
        {"8 bytes made ^Z", overwritten(transdermal, 8, '\x1a'),
         damaged.arg(QStringLiteral("a ^Z"), QStringLiteral("24,0.0248862,0.124719,1"))},
        {"the whole last row NULed", overwritten(transdermal, 31, '\0'),
         QStringLiteral("line 47: the deconvolution table holds 4 values instead of 8, 4 values a row for the 2 rows "
                        "of its count of 2")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ReadAsTold(r.file, r.told);
    }
    // Only the LF overwritten: the lone CR still ends the line, and the file reads whole.
    if (const std::optional<ModelState> read = ReadAsTold(overwritten(transdermal, 1, '\0'), QString()))
        EXPECT_EQ(read->AmountA, (std::vector<double>{0, 104.677, 0}));
    // Every data type, 1 to 39 bytes overwritten by either mark: refused, or read as written.
    struct Type {
        const char* what;
        ModelState state;
    };
    const Type types[] = {
        {"a Cs time course", DataCase(1)},      {"matrix release", DataCase(2)},
        {"transdermal", TwoRowDeconvolution()}, {"a compartment fit", DataCase(3, 1)},
        {"skin distribution", DataCase(4)},     {"pharmacodynamics", DataCase(5)},
    };
    for (const Type& t : types) {
        const QByteArray file = Bytes(t.state);
        qint16 type = 0;
        ModelState written = DataCase(5);
        ASSERT_TRUE(ReadModelBytes(written, View(file), type, false).ok);
        for (const char mark : {'\0', '\x1a'}) {
            for (int bytes = 1; bytes < 40; ++bytes) {
                SCOPED_TRACE(testing::Message() << t.what << ", " << bytes << " bytes of " << int(mark));
                ModelState read = DataCase(5);
                if (ReadModelBytes(read, View(overwritten(file, bytes, mark)), type, false).ok)
                    EXPECT_TRUE(read == written);
            }
        }
    }
}

// A transdermal file that lost area lines reads its count and rows from where the areas should end:
// with four lost, the last value of the first row, 0, passed for a count of 0 and the second row
// for its table, the areas ending in 2, 0, 33.3333, 0. A count stands only where a line begins, or
// with its rows after it on its line; read so, the blocks that lost lines are refused, naming the
// line they begin on and the number they hold, wherever the lines were lost.
TEST(DataSections, LostAreaLinesAreRefusedNamingTheBlocks)
{
    const QList<QByteArray> written = Lines(Bytes(TwoRowDeconvolution()));
    ASSERT_EQ(written[33], "0.5");
    ASSERT_EQ(written[45], "2");
    ASSERT_EQ(written[46], "0,33.3333,0,0");
    const QString told =
        QStringLiteral("line 25: the coefficients and the cumulative AUC hold %1 values instead of 21, "
                       "9 coefficients and one area for each row of the mean table");
    for (int lost = 1; lost <= 8; ++lost) {
        for (int first = 33; first + lost <= 45; ++first) {
            SCOPED_TRACE(testing::Message() << lost << " lines lost from line " << first + 1);
            QList<QByteArray> lines = written;
            lines.remove(first, lost);
            ReadAsTold(Joined(lines), told.arg(21 - lost));
        }
    }
}

// A stray item inside a table that ends a file (a text, a line of a ^Z, a lone number) was told as
// the file going on after the table, on its last line, and one among the blocks of a compartment fit
// as a count of the blocks on their first line. The first item that is no number is told on its own
// line and quoted; where the rows stand a row a line, or the lines of a fit as the program writes
// them, a line of another length is told on its own line with the values it holds.
TEST(DataSections, AStrayItemIsToldOnItsOwnLine)
{
    const QList<QByteArray> transdermal = Lines(Bytes(TransdermalCase(97)));
    const int tableStart = int(transdermal.size()) - 97;
    const QList<QByteArray> permeation = Lines(Bytes(PermeationCase(97)));
    const int courseStart = int(permeation.size()) - 97;
    const QList<QByteArray> fit = Lines(Bytes(DataCase(3, 1)));
    const int curveStart = int(fit.size()) - 53;
    ASSERT_EQ(fit[curveStart - 1], "0.3,0.125");
    ASSERT_EQ(fit[curveStart - 22], "1");  // the first coefficient
    const QString fitHolds =
        QStringLiteral("line %1: the coefficients, the model parameters and the fit hold %2 values "
                       "instead of 132, 9 coefficients, 9 model parameters, a fitted value and its "
                       "error for each of the 4 rows of the mean table, the 51 points of the "
                       "fitted curve and the fit's sum of squares, AIC, maximum and error flag");
    const auto inserted = [](QList<QByteArray> lines, int at, const QByteArray& item) {
        lines.insert(at, item);
        return Joined(lines);
    };
    struct Row {
        const char* what;
        QByteArray file;
        QString told;
    };
    const Row rows[] = {
        {"a text among the rows", inserted(transdermal, tableStart + 40, "x"),
         QStringLiteral("line %1: \"x\" is not a finite number").arg(tableStart + 41)},
        {"a ^Z line among the rows", inserted(transdermal, tableStart + 1, "\x1a"),
         QStringLiteral("line %1: \"^Z\" is not a finite number").arg(tableStart + 2)},
        {"a lone number among the rows", inserted(transdermal, tableStart + 96, "5"),
         QStringLiteral("line %1: a row of the deconvolution table holds 1 value instead of 4").arg(tableStart + 97)},
        {"a lone number before the first row", inserted(transdermal, tableStart, "5"),
         QStringLiteral("line %1: a row of the deconvolution table holds 1 value instead of 4").arg(tableStart + 1)},
        {"a text where the count stands", inserted(transdermal, tableStart - 1, "x"),
         QStringLiteral("line %1: \"x\" is not a finite number").arg(tableStart)},
        {"a text among the Cs rows", inserted(permeation, courseStart + 50, "x"),
         QStringLiteral("line %1: \"x\" is not a finite number").arg(courseStart + 51)},
        {"a lone number among the Cs rows", inserted(permeation, courseStart + 50, "0.5"),
         QStringLiteral("line %1: a row of the Cs time course holds 1 value instead of 2").arg(courseStart + 51)},
        {"a text among the fitted curve", inserted(fit, curveStart + 10, "x"),
         QStringLiteral("line %1: \"x\" is not a finite number").arg(curveStart + 11)},
        {"a ^Z line among the coefficients of a fit", inserted(fit, curveStart - 20, "\x1a"),
         QStringLiteral("line %1: \"^Z\" is not a finite number").arg(curveStart - 19)},
        {"a lone number among the fitted curve", inserted(fit, curveStart + 10, "7"),
         QStringLiteral("line %1: a line of the fitted curve holds 1 value instead of 2").arg(curveStart + 11)},
        {"a fitted row of three values",
         [&] {
             QList<QByteArray> lines = fit;
             lines[curveStart - 2] += ",1";
             return Joined(lines);
         }(),
         QStringLiteral("line %1: a line of the fitted values and their errors holds 3 values instead of 2")
             .arg(curveStart - 1)},
        // One-value lines alike cannot be told apart: the blocks are named on their first line.
        {"a lone number among the coefficients of a fit", inserted(fit, curveStart - 20, "7"),
         fitHolds.arg(curveStart - 21).arg(133)},
        {"a lone number among the fitted curve, the coefficients on one line",
         [&] {
             QList<QByteArray> lines = fit;
             lines[curveStart - 22] = lines.mid(curveStart - 22, 9).join(',');
             lines.remove(curveStart - 21, 8);
             lines.insert(curveStart + 2, "7");
             return Joined(lines);
         }(),
         fitHolds.arg(curveStart - 21).arg(133)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ReadAsTold(r.file, r.told);
    }
}

// A transdermal file without deconvolution holds the count 1 and the row 0,0,0,0 the program writes
// for it; anything after that row was blamed on the coefficients and the cumulative AUC, on their
// first line, the row's first 0 passing for a count of 0 whose table the rest filled. A count does
// not stand at the start of a line of one row's values, so the file is told to go on after the
// table, on the line where it does.
TEST(DataSections, WhatFollowsTheZeroRowIsToldWhereItStands)
{
    ModelState saved = TransdermalCase(0);
    NormaliseCaseForFile(saved, true);
    const QByteArray written = Bytes(saved);
    ASSERT_TRUE(written.endsWith("\r\n6.5\r\n7.5\r\n8.5\r\n9.5\r\n10.5\r\n11.5\r\n1\r\n0,0,0,0\r\n"));
    const QString told =
        QStringLiteral("line 48: the file goes on after the deconvolution table, 4 values a row for the "
                       "1 row of its count of 1");
    for (const char* appended : {"x", "5", "0,0", "7,7,7", "1,2,3,4", "0\r\n1,2,3,4", "0,0,0,0,0", "end of file"}) {
        SCOPED_TRACE(appended);
        ReadAsTold(written + appended + "\r\n", told);
    }
}

// A Cs time course whose count shares the first row's line with surplus items was told its count is
// missing whenever the items in all made whole rows. The count that begins its line stands; the line
// it shares is the row that breaks the rows laid a row a line, told on its own line with the values
// it holds.
TEST(DataSections, ACountLineWithSurplusItemsIsToldAsItsRow)
{
    const QList<QByteArray> written = Lines(Bytes(PermeationCase(97)));
    const int courseCount = int(written.size()) - 98;
    ASSERT_EQ(written[courseCount], "96");
    for (const int surplus : {1, 2, 3}) {
        SCOPED_TRACE(surplus);
        QList<QByteArray> lines = written;
        lines[courseCount] += ',' + lines.takeAt(courseCount + 1);
        for (int i = 0; i < surplus; ++i)
            lines[courseCount] += ",0.5";
        ReadAsTold(Joined(lines), QStringLiteral("line %1: a row of the Cs time course holds %2 values instead of 2")
                                      .arg(courseCount + 1)
                                      .arg(2 + surplus));
    }
}

// The coefficients, the model parameters and the fit of a compartment fit end its data file; they
// are numbers alike, one or two a line, so they are measured together by their items, whatever the
// line breaks: a block of another length is refused naming the line the coefficients begin on,
// where read item by item it was read into the next block, every value after it shifted, and text
// after the fit is refused on its line. The case read into stays as it was.
TEST(DataSections, ACompartmentFitIsMeasuredByItsItems)
{
    const ModelState saved = DataCase(3, 1);
    const QList<QByteArray> written = Lines(Bytes(saved));
    const int coefficientStart = int(written.indexOf("24,0.14285714285714285,0.001")) + 1;
    ASSERT_GT(coefficientStart, 0);
    ASSERT_EQ(written[coefficientStart + 8], "0.3333333333333333");
    ASSERT_EQ(written[coefficientStart + 17], "9.5");
    const auto edited = [&](const std::function<void(QList<QByteArray>&)>& edit) {
        QList<QByteArray> lines = written;
        edit(lines);
        return Joined(lines);
    };
    // 9 coefficients, 9 model parameters, 4 fitted values with their errors, 51 points of the
    // curve, then the sum of squares, the AIC, the maximum and the flag: 132 values.
    const QString fit = QStringLiteral("line %1: the coefficients, the model parameters and the fit hold %2 values "
                                       "instead of 132, 9 coefficients, 9 model parameters, a fitted value and its "
                                       "error for each of the 4 rows of the mean table, the 51 points of the fitted "
                                       "curve and the fit's sum of squares, AIC, maximum and error flag")
                            .arg(coefficientStart + 1);
    struct Row {
        const char* what;
        QByteArray file;
        QString told;  // empty: reads as saved
    };
    const Row rows[] = {
        {"as written", Joined(written), QString()},
        {"coefficients and parameters on one line", edited([&](auto& l) {
             const QByteArray values = l.mid(coefficientStart, 18).join(',');
             l.remove(coefficientStart, 18);
             l.insert(coefficientStart, values);
         }),
         QString()},
        {"a ^Z after the flag", Joined(written) + "\x1a", QString()},
        {"a coefficient line too many", edited([&](auto& l) { l.insert(coefficientStart + 1, "2.5"); }), fit.arg(133)},
        {"a model parameter line missing", edited([&](auto& l) { l.removeAt(coefficientStart + 12); }), fit.arg(131)},
        {"a text after the flag", edited([](auto& l) { l << "end"; }),
         QStringLiteral("line %1: the file goes on after the fit").arg(written.size() + 1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::optional<ModelState> read = ReadAsTold(r.file, r.told);
        if (!read)
            continue;
        EXPECT_EQ(read->FitCoef, saved.FitCoef);
        EXPECT_EQ(read->PkModelParam, saved.PkModelParam);
        EXPECT_EQ(read->BloodConcC, saved.BloodConcC);
        EXPECT_EQ(read->ResultMaxima.PkFit, saved.ResultMaxima.PkFit);
        EXPECT_EQ(read->FitErrorFlag, saved.FitErrorFlag);
    }
}

// The largest deconvolution table a file can hold, 32767 rows (its count is a 16-bit field), and
// no rows at all (kept as one zero row) are saved by the program and read back exactly.
TEST(DataSections, TheLargestDeconvolutionTableSavedReadsBack)
{
    for (const int rows : {32767, 0}) {
        SCOPED_TRACE(rows);
        ModelState saved = TransdermalCase(rows);
        NormaliseCaseForFile(saved, true);
        const QByteArray bytes = Bytes(saved);
        ModelState read = DataCase(5);
        const FileResult result = ReadModelBytes(read, View(bytes), read.DataType, false);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        const int kept = std::max(rows, 1);
        EXPECT_EQ(read.DataCount2, kept);
        ASSERT_EQ(read.DataTime2.size(), std::size_t(kept) + 1);
        for (int row = 0; row < rows; ++row) {
            const std::size_t i = std::size_t(row);
            ASSERT_EQ(read.DataTime2[i], row / 3.0) << row;
            ASSERT_EQ(read.BloodConcB[i], 0.1 / (row + 1)) << row;
            ASSERT_EQ(read.BloodConcC[i], row / 7.0) << row;
            ASSERT_EQ(read.AmountA[i], row / 8.0) << row;
        }
        EXPECT_EQ(Bytes(read), bytes);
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
