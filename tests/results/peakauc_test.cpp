// Tmax, Cmax and the AUC over a range of output times.
#include "peakauc.h"

#include "defaults.h"
#include "resulttables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test starts from default model state with one curve in place. Drug B's cumulative AUC is
// three times drug A's. Drug C's has only two entries. Four Tmax/Cmax entries are given, and index
// 0 is drug A.
class PeakAucTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Model() is shared state, so it is cleared before the defaults go in. Values from an
        // earlier test cannot leak in.
        Model() = ModelState{};
        SetModelDefaults(Model(), PrinterPage{});
        ModelState& m = Model();
        // C(t) = 2 t e^-t at t = 0, 1, ..., 8 h: cumulative AUC by the trapezoid rule, worked
        // out here from the curve; Cmax 2/e at t = 1.
        m.LastTimeIndex = 8;
        m.TimePoints.clear();
        m.BloodConcA.clear();
        // The leading 0 makes CumAucA[i] the area from t = 0 to t = i. For example, C(1) = 2/e ≈
        // 0.7358, so CumAucA[1] = 0.5 × (0 + 0.7358) ≈ 0.3679.
        m.CumAucA = {0};
        for (int i = 0; i <= 8; ++i) {
            m.TimePoints.push_back(i);
            m.BloodConcA.push_back(2 * i * std::exp(-i));
            if (i > 0)
                m.CumAucA.push_back(m.CumAucA.back() + 0.5 * (m.BloodConcA[i - 1] + m.BloodConcA[i]));
        }
        // Tripling the whole array lets the grid test expect 3 × CumAucA[8] for drug B's row.
        m.CumAucB = m.CumAucA;
        for (double& v : m.CumAucB)
            v *= 3;
        // Two entries only, so any range ending at index 8 lies outside drug C's array.
        m.CumAucC = {0, 1};
        m.TmaxValues = {1, 2, 3, 0};
        m.CmaxValues = {2 * std::exp(-1.0), 0.5, 0.25, 0};
    }
    void TearDown() override { Model() = ModelState{}; }
};

TEST_F(PeakAucTest, TheRangeAucIsTheDifferenceOfTheCumulativeAuc)
{
    const std::vector<double>& cumulative = Model().CumAucA;
    // The trapezoid integral of 2 t e^-t from 2 to 5 h, summed here from the curve alone.
    double expected = 0;
    // Three unit trapezoids, [2,3], [3,4] and [4,5]. Their sum is CumAucA[5] − CumAucA[2], found
    // without reading the array.
    for (int i = 2; i < 5; ++i)
        expected += 0.5 * (2 * i * std::exp(-i) + 2 * (i + 1) * std::exp(-(i + 1)));
    EXPECT_NEAR(AucOverRange(cumulative, 2, 5, true), expected, 1e-12);
    EXPECT_NEAR(AucOverRange(cumulative, 5, 2, true), expected, 1e-12);
    EXPECT_NEAR(AucOverRange(cumulative, 5, 2, false), -expected, 1e-12);
    EXPECT_EQ(AucOverRange(cumulative, 4, 4, true), 0);
    // Index 9 is one past the last entry (0..8), and -1 is before the first. Both give 0.
    EXPECT_EQ(AucOverRange(cumulative, 0, 9, true), 0);  // beyond the array
    EXPECT_EQ(AucOverRange(cumulative, -1, 3, true), 0);
}

TEST_F(PeakAucTest, OneRowPerDrugWithTmaxCmaxAndRangeAuc)
{
    ModelState& m = Model();
    struct Row {
        qint16 metabolism, drugC;
        int rows;
    };
    // Grid rows are the heading plus one per drug. Drug C adds a row only with metabolism on, so
    // {0, 1} still has drug A alone, and {1, 1} has A, B and C.
    const Row rows[] = {{0, 0, 2}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}};
    PeakAucModel& grid = ResultTables().PeakAuc;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rows);
        m.ModelChoice.Metabolism = r.metabolism;
        m.MetabolismParams.HasDrugC = r.drugC;
        grid.Setup();
        m.AucRange = {0, 8};
        grid.Refresh();
        EXPECT_EQ(grid.GridRows(), r.rows);
        EXPECT_EQ(grid.GridCols(), 4);
        EXPECT_EQ(grid.FixedRows(), 1);
        EXPECT_EQ(grid.FixedCols(), 1);
        // The last row names the last drug: rows − 2 is 0 ('A') for two rows and 2 ('C') for four
        // rows.
        EXPECT_EQ(grid.TextMatrix(r.rows - 1, 0), QStringLiteral("Drug ") + QChar(u'A' + r.rows - 2));
    }
    // After the loop the grid holds the last case, with all three drugs.
    EXPECT_EQ(grid.TextMatrix(0, 0), QString(10, u' '));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Tmax [h]"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Cmax [mcg/mL]"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("AUC [(mcg/mL)*h]"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("1.00"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("7.35759E-01"));  // 2/e
    // The range 0..8 spans the whole array, so the AUC is CumAucA[8] − CumAucA[0] = CumAucA[8].
    EXPECT_NEAR(grid.TextMatrix(1, 3).toDouble(), m.CumAucA[8], 1e-5);
    EXPECT_NEAR(grid.TextMatrix(2, 3).toDouble(), 3 * m.CumAucA[8], 1e-5);
    EXPECT_EQ(grid.TextMatrix(3, 3), QStringLiteral("0.00000E+00"));  // drug C's array is too short
}

TEST_F(PeakAucTest, TheBloodUnitScalesCmaxAndAucButNotTmax)
{
    ModelState& m = Model();
    PeakAucModel& grid = ResultTables().PeakAuc;
    grid.Setup();
    m.AucRange = {6, 1};  // a start after the end gives the reversed interval's AUC
    grid.Refresh();
    const double cmax = grid.TextMatrix(1, 2).toDouble();
    const double auc = grid.TextMatrix(1, 3).toDouble();
    EXPECT_NEAR(auc, m.CumAucA[6] - m.CumAucA[1], 1e-5);
    // Unit 2 is ng/mL, as the headings check. Cmax and AUC grow 1000-fold from the default mcg/mL,
    // while Tmax stays "1.00".
    m.BloodConcUnit = 2;
    grid.Refresh();
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Cmax [ng/mL]"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("AUC [(ng/mL)*h]"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("1.00"));
    EXPECT_NEAR(grid.TextMatrix(1, 2).toDouble(), 1000 * cmax, 1000 * cmax * 1e-5);
    EXPECT_NEAR(grid.TextMatrix(1, 3).toDouble(), 1000 * auc, 1000 * auc * 1e-5);
    m.AucRange = {3, 3};
    grid.Refresh();
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("0.00000E+00"));
}

TEST_F(PeakAucTest, TheTimeListOffersEveryOutputTime)
{
    TimeListModel& times = ResultTables().AucTimes;
    // Refill(n) gives n + 1 rows, indices 0..n. Each row shows that output time with two decimals.
    times.Refill(8);
    ASSERT_EQ(times.rowCount(), 9);
    EXPECT_EQ(times.index(0).data().toString(), QStringLiteral("0.00"));
    EXPECT_EQ(times.index(8).data().toString(), QStringLiteral("8.00"));
    times.Refill(12);  // more entries than stored times: the extra ones are empty
    EXPECT_EQ(times.index(12).data().toString(), QString());
}

}  // namespace
