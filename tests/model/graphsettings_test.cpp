/*
 * Tests the graph settings file that holds a state's series, error-bar and note styles.
 * FilledState gives each stored field a value distinct from the others and texts with commas,
 * quotes, backslashes, line breaks and non-ASCII letters. The fixture writes it in SetUp, and each
 * test reads, rewrites or corrupts that file. A read must either succeed, changing only the stored
 * fields, or fail with a reason and leave the state as Fresh() made it. The layout tests pin 95
 * CRLF lines, 19 per kind: series A, B and C, the error bars, then the note.
 */
#include "defaults.h"
#include "graphsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A state whose stored graph fields all differ from each other and from the defaults, with
// texts that a naive comma-separated file would break.
ModelState FilledState()
{
    ModelState s;
    SetModelDefaults(s, {});
    // n grows after each use, so every width, marker size and back colour differs across kinds and
    // series.
    int n = 1;
    for (int kind = 0; kind < kGraphKindCount; ++kind) {
        int series = 0;
        for (GraphItems* styles : {&s.SeriesStyleA, &s.SeriesStyleB, &s.SeriesStyleC}) {
            GraphItem& g = (*styles)[kind];
            ++series;
            // Series names are written raw on their own line, so the reader must take the whole
            // line, comma included.
            g.Text[0] = QString("Case %1, drug %2").arg(kind).arg(series);  // a comma in a series name
            g.SeriesId = qint16(series * 1000 + kind);
            g.Visible = qint16(kind % 2);
            g.DataKind = qint16(kind);
            g.LineStyle = qint16(1 + series);
            g.LineWidth = qint16(n++);
            g.LineColor = Rgb(10 * kind, 20 * series, 255);
            g.MarkerStyle = qint16(series + 1);
            g.MarkerSize = qint16(n++);
            g.MarkerForeColor = Rgb(255, kind, series);
            g.MarkerBackColor = 0xFFFFFF - n++;
        }
        GraphItem& e = s.ErrorBarStyle[kind];
        e.Visible = 1;
        e.DataKind = qint16(kind + 1);
        e.LineStyle = 3;
        e.LineWidth = qint16(n++);
        e.LineColor = Rgb(kind, 0, 0);
        e.MarkerStyle = 1;
        e.BarStyle = qint16(1 + kind % 3);
        GraphItem& note = s.GraphNote[kind];
        note.DataKind = qint16(5 - kind);
        for (int t = 0; t < 9; ++t)
            note.Text[t] = QString("Note %1.%2").arg(kind).arg(t);
    }
    s.SeriesStyleA[0].Text[0] = "Flux \"J\", intact \\ stripped";
    s.SeriesStyleB[1].Text[0] = "";
    s.SeriesStyleC[2].Text[0] = "  padded, Größe µg/cm²  ";
    s.GraphNote[0].Text[0] = "Cmax = 1.5 \"mcg/mL\"";
    s.GraphNote[0].Text[4] = "two\r\nlines";
    s.GraphNote[1].Text[8] = "\\\"";
    s.GraphNote[3].Text[2] = "a,b,\"c\"";
    s.GraphNote[4].Text[7] = "";
    return s;
}

void ExpectStoredEqual(const ModelState& a, const ModelState& b)
{
    EXPECT_EQ(a.SeriesStyleA, b.SeriesStyleA);
    EXPECT_EQ(a.SeriesStyleB, b.SeriesStyleB);
    EXPECT_EQ(a.SeriesStyleC, b.SeriesStyleC);
    EXPECT_EQ(a.ErrorBarStyle, b.ErrorBarStyle);
    EXPECT_EQ(a.GraphNote, b.GraphNote);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class GraphSettingsFile : public testing::Test {
protected:
    QTemporaryDir dir;
    // Members initialize in declaration order, so dir exists before path is formed from it.
    QString path = dir.filePath("PMSD001G.txt");
    ModelState written = FilledState();

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(WriteGraphSettingsFile(path, written, &error)) << error.toStdString();
    }

    // A defaulted state into which a read must change nothing when it fails.
    static ModelState Fresh()
    {
        ModelState s;
        SetModelDefaults(s, {});
        // Texts that differ from the defaults make a read that resets fields to defaults show.
        s.SeriesStyleA[2].Text[0] = "previous case";
        s.GraphNote[1].Text[3] = "previous note";
        return s;
    }
};

}  // namespace

TEST_F(GraphSettingsFile, WrittenFileReadsBackUnchanged)
{
    ModelState read = Fresh();
    QString error;
    ASSERT_TRUE(ReadGraphSettingsFile(path, read, &error)) << error.toStdString();
    ExpectStoredEqual(read, written);
    // Nothing outside the stored fields moves.
    ModelState expected = Fresh();
    expected.SeriesStyleA = written.SeriesStyleA;
    expected.SeriesStyleB = written.SeriesStyleB;
    expected.SeriesStyleC = written.SeriesStyleC;
    expected.ErrorBarStyle = written.ErrorBarStyle;
    expected.GraphNote = written.GraphNote;
    // Comparing the whole state catches a read that writes outside the five stored arrays.
    EXPECT_EQ(read, expected);
}

TEST_F(GraphSettingsFile, HasNinetyFiveCrLfLinesInTheStoredOrder)
{
    const QByteArray bytes = ReadBytes(path);
    EXPECT_EQ(bytes.count("\r\n"), 95);
    // Equal counts of CRLF and LF mean no bare LF is written.
    EXPECT_EQ(bytes.count('\n'), 95);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.split('\n');
    // Kind 0: series A name raw, then its three written lines; series B starts at line 5.
    EXPECT_EQ(lines[0], "Flux \"J\", intact \\\\ stripped\r");
    // Series A of kind 0: SeriesId 1 * 1000 + 0, Visible 0 % 2, DataKind 0.
    EXPECT_EQ(lines[1], "1000,0,0\r");
    EXPECT_EQ(lines[4], "Case 0, drug 2\r");
    // Error bars at lines 13-15, the note at 16-19.
    EXPECT_EQ(lines[12], "1,1\r");
    EXPECT_EQ(lines[14], "1,1\r");
    EXPECT_EQ(lines[15], "5\r");
    // Note texts are quoted, with an inner quote escaped by a backslash.
    EXPECT_EQ(lines[16], "\"Cmax = 1.5 \\\"mcg/mL\\\"\",\"Note 0.1\",\"Note 0.2\"\r");
    EXPECT_EQ(lines[17], "\"Note 0.3\",\"two\\r\\nlines\",\"Note 0.5\"\r");
    // Kind 1 starts at line 20.
    EXPECT_EQ(lines[19], "Case 1, drug 1\r");
}

TEST_F(GraphSettingsFile, LfOnlyLineEndsReadTheSame)
{
    QByteArray bytes = ReadBytes(path);
    bytes.replace("\r\n", "\n");
    WriteBytes(path, bytes);
    ModelState read = Fresh();
    ASSERT_TRUE(ReadGraphSettingsFile(path, read));
    ExpectStoredEqual(read, written);
}

TEST_F(GraphSettingsFile, RewritingReplacesTheFileWhole)
{
    ModelState other = FilledState();
    other.GraphNote[4].Text[0] = "second save";
    ASSERT_TRUE(WriteGraphSettingsFile(path, other));
    ModelState read = Fresh();
    ASSERT_TRUE(ReadGraphSettingsFile(path, read));
    ExpectStoredEqual(read, other);
    // Only regular files are counted, so a count of one means no temporary file was left beside.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
}

TEST_F(GraphSettingsFile, FailedReadsLeaveTheStateUnchanged)
{
    const QByteArray good = ReadBytes(path);
    QList<QByteArray> lines = good.split('\n');
    auto withLine = [&](int index, const QByteArray& text) {
        QList<QByteArray> copy = lines;
        copy[index] = text;
        return copy.join('\n');
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"empty file", QByteArray()},
        {"ends early", good.left(good.indexOf("Case 2, drug 1"))},
        {"one line short", good.left(good.lastIndexOf("\"Note 4.6\""))},
        {"text for a number", withLine(1, "1000,abc,0\r")},
        {"too few items", withLine(2, "1,2\r")},
        {"too many items", withLine(3, "1,2,3,4,5\r")},
        {"beyond 16 bits", withLine(1, "70000,0,0\r")},
        {"beyond 32 bits", withLine(2, "1,1,4294967296\r")},
        {"unquoted note text", withLine(16, "Note,\"b\",\"c\"\r")},
        {"unclosed quote", withLine(17, "\"a\",\"b\",\"c\r")},
        {"dangling escape", withLine(18, "\"a\",\"b\",\"c\\\r")},
        {"unknown escape", withLine(0, "bad \\q escape\r")},
        {"extra content", good + "surplus\r\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WriteBytes(path, r.bytes);
        ModelState read = Fresh();
        QString error;
        EXPECT_FALSE(ReadGraphSettingsFile(path, read, &error));
        EXPECT_FALSE(error.isEmpty());
        // Fresh() builds the same state every call, so a new one is the state before the read.
        EXPECT_EQ(read, Fresh());
    }
}

TEST_F(GraphSettingsFile, TrailingEmptyLinesAreAccepted)
{
    // Trailing empty lines are accepted, while any other extra line fails, as the "extra content"
    // row shows.
    WriteBytes(path, ReadBytes(path) + "\r\n\r\n");
    ModelState read = Fresh();
    ASSERT_TRUE(ReadGraphSettingsFile(path, read));
    ExpectStoredEqual(read, written);
}

TEST(GraphSettingsFileErrors, MissingFileReadsNothing)
{
    QTemporaryDir dir;
    ModelState s;
    SetModelDefaults(s, {});
    const ModelState before = s;
    QString error;
    EXPECT_FALSE(ReadGraphSettingsFile(dir.filePath("absent.txt"), s, &error));
    EXPECT_FALSE(error.isEmpty());
    // A file that cannot be opened fails before the state is touched.
    EXPECT_EQ(s, before);
}

TEST(GraphSettingsFileErrors, WriteIntoMissingFolderFailsAndSaysWhy)
{
    QTemporaryDir dir;
    ModelState s;
    QString error;
    EXPECT_FALSE(WriteGraphSettingsFile(dir.filePath("no/such/folder/G.txt"), s, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(GraphSettingsFileLayout, EveryLineOfAKindInTheStoredOrder)
{
    // Kind 1 with a distinct value in every stored item, so that an item written in another
    // place of its line, or on another line, shows.
    ModelState s;
    // Every item of kind 1 gets a different number, so an item written in another place of its
    // line, or on another line, shows.
    const struct {
        GraphItems* styles;
        const char* name;
        qint16 seriesId, visible, dataKind, lineStyle, lineWidth;
        qint32 lineColor;
        qint16 markerStyle, markerSize;
        qint32 markerFore, markerBack;
    } series[] = {
        {&s.SeriesStyleA, "Drug A", 1001, 1, 3, 2, 4, 255, 5, 6, 65280, 16711680},
        {&s.SeriesStyleB, "Drug B", 2001, 0, 2, 3, 7, 128, 4, 8, 11, 12},
        {&s.SeriesStyleC, "Drug C", 3001, 1, 5, 5, 9, 13, 2, 10, 14, 15},
    };
    for (const auto& r : series) {
        GraphItem& g = (*r.styles)[1];
        g.Text[0] = r.name;
        g.SeriesId = r.seriesId;
        g.Visible = r.visible;
        g.DataKind = r.dataKind;
        g.LineStyle = r.lineStyle;
        g.LineWidth = r.lineWidth;
        g.LineColor = r.lineColor;
        g.MarkerStyle = r.markerStyle;
        g.MarkerSize = r.markerSize;
        g.MarkerForeColor = r.markerFore;
        g.MarkerBackColor = r.markerBack;
    }
    GraphItem& bar = s.ErrorBarStyle[1];
    bar.Visible = 1;
    bar.DataKind = 4;
    bar.LineStyle = 3;
    bar.LineWidth = 2;
    bar.LineColor = 12345;
    bar.MarkerStyle = 1;
    bar.BarStyle = 3;
    GraphItem& note = s.GraphNote[1];
    note.DataKind = 2;
    for (int t = 0; t < 9; ++t)
        note.Text[t] = QString("N%1").arg(t);

    QTemporaryDir dir;
    const QString path = dir.filePath("PMSD001G.txt");
    ASSERT_TRUE(WriteGraphSettingsFile(path, s));
    const QList<QByteArray> lines = ReadBytes(path).split('\n');
    // Splitting on LF gives one empty part after the final line end.
    ASSERT_EQ(lines.size(), 96);  // 95 lines and the empty text after the last line end
    const char* const expected[19] = {
        "Drug A",
        "1001,1,3",
        "2,4,255",
        "5,6,65280,16711680",
        "Drug B",
        "2001,0,2",
        "3,7,128",
        "4,8,11,12",
        "Drug C",
        "3001,1,5",
        "5,9,13",
        "2,10,14,15",
        "1,4",
        "3,2,12345",
        "1,3",
        "2",
        "\"N0\",\"N1\",\"N2\"",
        "\"N3\",\"N4\",\"N5\"",
        "\"N6\",\"N7\",\"N8\"",
    };
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ(lines[19 + k], QByteArray(expected[k]) + '\r') << "line " << 19 + k;
    // Kind 0, untouched: empty name, zeros and empty quoted texts.
    EXPECT_EQ(lines[0], "\r");
    // No defaults are set here, so kind 0 writes the zeros and empty texts of a plain ModelState.
    EXPECT_EQ(lines[1], "0,0,0\r");
    EXPECT_EQ(lines[3], "0,0,0,0\r");
    EXPECT_EQ(lines[18], "\"\",\"\",\"\"\r");
}
