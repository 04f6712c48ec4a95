// The open cases read from their files for the graph renderers: in tab order with their own
// styles, without changing the model state, and read again whenever a file changed.
#include "graphcases.h"

#include "graphs_fixture.h"

#include "graphsettings.h"
#include "modelfile.h"
#include "paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GraphCasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        s = graphtest::DefaultState();
        s.TempFolder = folder.path();
        s.CaseCount = 2;
        s.CaseNames = {QString(), CaseName(1), CaseName(2)};
    }
    // Writes case `serial` with one output time of amount `amount` and its series A shown
    // under the name `name`.
    void WriteCase(int serial, double amount, const QString& name, bool settings = true)
    {
        ModelState c = s;
        c.CurrentCase = qint16(serial);
        c.LastTimeIndex = 1;
        c.TimePoints = {0, 1};
        c.AmountA = {0, amount};
        c.SeriesStyleA[0].Text[0] = name;
        c.SeriesStyleA[0].Visible = 1;
        const TabFilePaths paths = MakeTabFilePaths(c, CaseName(serial));
        ASSERT_TRUE(WriteModelFile(c, paths.ModelPath, true).ok);
        if (settings)
            ASSERT_TRUE(WriteGraphSettingsFile(paths.GraphPath, c));
        else
            QFile::remove(paths.GraphPath);
    }
    static double LastAmount(const GraphCase& c) { return c.Data->AmountA.at(1); }

    QTemporaryDir folder;
    ModelState s;
    GraphRunState graphs;
};

TEST_F(GraphCasesTest, EveryCaseComesWithItsOwnDataAndStylesInTabOrder)
{
    WriteCase(1, 10, QStringLiteral("first"));
    WriteCase(2, 20, QStringLiteral("second"));
    const ModelState before = s;
    const GraphCases cases = ReadGraphCases(s, graphs);
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_DOUBLE_EQ(LastAmount(cases[0]), 10);
    EXPECT_DOUBLE_EQ(LastAmount(cases[1]), 20);
    EXPECT_EQ(cases[0].SeriesStyleA[0].Text[0], QStringLiteral("first"));
    EXPECT_EQ(cases[1].SeriesStyleA[0].Text[0], QStringLiteral("second"));
    EXPECT_EQ(cases[1].SeriesStyleA[0].Visible, 1);
    EXPECT_TRUE(s == before);
    ASSERT_EQ(graphs.CaseModelPaths.size(), 3u);
    EXPECT_EQ(graphs.CaseModelPaths[2], folder.filePath(QStringLiteral("PMSD002.txt")));
    EXPECT_EQ(graphs.CaseGraphPaths[2], folder.filePath(QStringLiteral("PMSD002G.txt")));
}

TEST_F(GraphCasesTest, ACaseWithoutItsFilesShowsNothingOfAnotherCase)
{
    WriteCase(1, 10, QStringLiteral("first"));
    WriteCase(2, 20, QStringLiteral("second"), false);
    GraphCases cases = ReadGraphCases(s, graphs);
    ASSERT_EQ(cases.size(), 2u);
    // No graph settings file: nothing of the second case is shown, and never the first's styles.
    EXPECT_EQ(cases[1].SeriesStyleA[0].Visible, 0);
    EXPECT_TRUE(cases[1].SeriesStyleA[0].Text[0].isEmpty());
    // No model file: the case is left out.
    QFile::remove(folder.filePath(QStringLiteral("PMSD001.txt")));
    cases = ReadGraphCases(s, graphs);
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_DOUBLE_EQ(LastAmount(cases[0]), 20);
}

TEST_F(GraphCasesTest, AFileChangedSinceTheLastReadingIsReadAgain)
{
    // The same length, the same second: only the bytes differ.
    WriteCase(1, 10, QStringLiteral("first"));
    WriteCase(2, 20, QStringLiteral("second"));
    EXPECT_DOUBLE_EQ(LastAmount(ReadGraphCases(s, graphs)[0]), 10);
    WriteCase(1, 30, QStringLiteral("again"));
    const GraphCases cases = ReadGraphCases(s, graphs);
    EXPECT_DOUBLE_EQ(LastAmount(cases[0]), 30);
    EXPECT_EQ(cases[0].SeriesStyleA[0].Text[0], QStringLiteral("again"));
    // A case reading with other settings reads the file again as well.
    s.DecimalComma = 1;
    EXPECT_DOUBLE_EQ(LastAmount(ReadGraphCases(s, graphs)[1]), 20);
}

}  // namespace
