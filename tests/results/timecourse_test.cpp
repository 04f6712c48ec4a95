// The time-course and effect grids: their columns by case, their cells as the result arrays
// times the display factors, and their share of the print copy.
#include "timecourse.h"

#include "defaults.h"
#include "resulttables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every test starts from defaults with four output times filled. TearDown clears the shared model
// so later tests start clean.
class TimeCourseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model() = ModelState{};
        SetModelDefaults(Model(), PrinterPage{});
        FillResults(3);
    }
    void TearDown() override { Model() = ModelState{}; }

    // Output times 0..last at 0.5 h steps; every array a distinct closed form of the time.
    static void FillResults(int last)
    {
        ModelState& m = Model();
        m.LastTimeIndex = qint16(last);
        // Each value is scale × (i + 1)², so the arrays differ only by their scale. At i = 1,
        // AmountA is 10, BloodConcA is 0.004 and EffectValues is 40.
        const auto series = [last](double scale) {
            std::vector<double> v;
            for (int i = 0; i <= last; ++i)
                v.push_back(scale * (i + 1) * (i + 1));
            return v;
        };
        m.TimePoints.clear();
        for (int i = 0; i <= last; ++i)
            m.TimePoints.push_back(0.5 * i);
        m.AmountA = series(1.5);
        m.AmountB = series(2.5);
        m.AmountC = series(3.5);
        m.BloodConcA = series(0.001);
        m.BloodConcB = series(0.002);
        m.BloodConcC = series(0.003);
        m.EffectSiteConc = series(0.0005);
        m.EffectValues = series(10);
    }

    static QStringList Headers(const TimeSeriesModel& model)
    {
        QStringList headers;
        for (int c = 0; c < model.GridCols(); ++c)
            headers << model.TextMatrix(0, c);
        return headers;
    }
};

TEST_F(TimeCourseTest, ColumnsFollowTheConditionAndTheDrugs)
{
    struct Row {
        qint16 condition, metabolism, drugC;
        QStringList headers;
        std::vector<int> printColumns;
    };
    // Condition 1 drops every Cp column. Drug B needs metabolism, and drug C needs both metabolism
    // and HasDrugC. printColumns places each grid column in the print copy's fixed slots: time 0,
    // Q 1, Cp 2, Q(B) 3, Cp(B) 4, Q(C) 5, Cp(C) 6. So without Cp, Q(B) still lands in column 3.
    const Row rows[] = {
        {1, 0, 0, {"Time [h]", "Q [mcg/cm2]"}, {0, 1}},
        {1, 1, 1, {"Time [h]", "Q [mcg/cm2]", "Q(B) [mcg/cm2]", "Q(C) [mcg/cm2]"}, {0, 1, 3, 5}},
        {0, 1, 0, {"Time [h]", "Q [mcg/cm2]", "Cp [mcg/mL]", "Q(B) [mcg/cm2]", "Cp(B) [mcg/mL]"}, {0, 1, 2, 3, 4}},
        {0, 0, 1, {"Time [h]", "Q [mcg/cm2]", "Cp [mcg/mL]"}, {0, 1, 2}},  // drug C needs metabolism
        {0,
         1,
         1,
         {"Time [h]", "Q [mcg/cm2]", "Cp [mcg/mL]", "Q(B) [mcg/cm2]", "Cp(B) [mcg/mL]", "Q(C) [mcg/cm2]",
          "Cp(C) [mcg/mL]"},
         {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.headers.join(", ").toStdString());
        ModelState& m = Model();
        m.SkinParams.Condition = r.condition;
        m.ModelChoice.Metabolism = r.metabolism;
        m.MetabolismParams.HasDrugC = r.drugC;
        TimeSeriesModel& grid = ResultTables().TimeCourse;
        grid.Rebuild(TimeCourseColumns(m), m.LastTimeIndex);
        EXPECT_EQ(Headers(grid), r.headers);
        // One heading row plus four value rows, for output times 0..3.
        EXPECT_EQ(grid.GridRows(), 3 + 2);
        EXPECT_EQ(grid.FixedRows(), 1);
        EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time [h]"));

        // The print copy is 9 columns by 5 rows. A column with no grid column behind it has every
        // cell empty.
        WriteSimulationPrintCopies(m, 0);
        const Array2D<QString>& copy = m.ResultTextTable;
        ASSERT_EQ(copy.Extent0(), 9u);
        ASSERT_EQ(copy.Extent1(), 5u);
        for (int column = 0; column < 9; ++column) {
            const bool filled = std::find(r.printColumns.begin(), r.printColumns.end(), column) != r.printColumns.end();
            for (std::size_t row = 0; row < copy.Extent1(); ++row)
                EXPECT_EQ(copy(column, row).isEmpty(), !filled) << column << "," << row;
        }
        // Each grid cell, headings included, appears unchanged in its print column and row.
        for (int c = 0; c < grid.GridCols(); ++c)
            for (int row = 0; row < grid.GridRows(); ++row)
                EXPECT_EQ(copy(r.printColumns[c], row), grid.TextMatrix(row, c));
    }
}

TEST_F(TimeCourseTest, CellsAreTheArraysTimesTheDisplayFactors)
{
    ModelState& m = Model();
    m.ModelChoice.Metabolism = 1;
    m.MetabolismParams.HasDrugC = 1;
    struct Row {
        qint16 amountUnit, concUnit;
        double amountFactor, concFactor;
        const char* amountCaption;
        const char* concCaption;
    };
    // Amount codes 0, 1 and 2 are mg, mcg and ng, with factors 1e-3, 1 and 1e3 on the stored mcg
    // values. Concentration code 3 is pg/mL, with factor 1e6.
    const Row rows[] = {{0, 0, 1e-3, 1e-3, "[mg/cm2]", "[mg/mL]"},
                        {1, 1, 1, 1, "[mcg/cm2]", "[mcg/mL]"},
                        {2, 2, 1e3, 1e3, "[ng/cm2]", "[ng/mL]"},
                        {2, 3, 1e3, 1e6, "[ng/cm2]", "[pg/mL]"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.concCaption);
        m.AmountUnit = r.amountUnit;
        m.BloodConcUnit = r.concUnit;
        TimeSeriesModel& grid = ResultTables().TimeCourse;
        grid.Rebuild(TimeCourseColumns(m), m.LastTimeIndex);
        EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Q ") + r.amountCaption);
        EXPECT_EQ(grid.TextMatrix(0, 6), QStringLiteral("Cp(C) ") + r.concCaption);
        const std::vector<double>* arrays[] = {&m.AmountA,    &m.BloodConcA, &m.AmountB,
                                               &m.BloodConcB, &m.AmountC,    &m.BloodConcC};
        for (int i = 0; i <= m.LastTimeIndex; ++i) {
            EXPECT_EQ(grid.TextMatrix(i + 1, 0), QString::number(0.5 * i, 'f', 2));
            for (int c = 1; c <= 6; ++c) {
                // Odd columns are Q and even ones are Cp, in the order of the arrays list above.
                const double factor = c % 2 == 1 ? r.amountFactor : r.concFactor;
                const double shown = grid.TextMatrix(i + 1, c).toDouble();
                const double stored = (*arrays[c - 1])[std::size_t(i)];
                // The relative tolerance matches the six significant digits the cells are printed
                // with.
                EXPECT_NEAR(shown, stored * factor, std::fabs(stored * factor) * 5e-6) << i << "," << c;
            }
        }
    }
}

TEST_F(TimeCourseTest, AStoredAmountShowsInEachUnit)
{
    ModelState& m = Model();
    m.AmountA = {1.5, 1.5, 1.5, 1.5};
    TimeSeriesModel& grid = ResultTables().TimeCourse;
    const std::pair<qint16, const char*> rows[] = {{0, "1.50000E-03"}, {1, "1.50000E+00"}, {2, "1.50000E+03"}};
    for (const auto& [unit, text] : rows) {
        m.AmountUnit = unit;
        grid.Rebuild(TimeCourseColumns(m), m.LastTimeIndex);
        EXPECT_EQ(grid.TextMatrix(1, 1), QString::fromLatin1(text));
    }
    // There is no Rebuild after the comma switch. The cells still show the comma on the next read,
    // so the separator is applied when a cell is read.
    m.DecimalComma = 1;
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("1,50000E+03"));
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("0,50"));
}

TEST_F(TimeCourseTest, OneOutputTimeGivesOneValueRowAndShortArraysStayEmpty)
{
    FillResults(0);
    ModelState& m = Model();
    TimeSeriesModel& grid = ResultTables().TimeCourse;
    grid.Rebuild(TimeCourseColumns(m), m.LastTimeIndex);
    // GridRows counts the heading row, while rowCount counts only the value rows.
    EXPECT_EQ(grid.GridRows(), 2);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("0.00"));

    FillResults(3);
    // Rows 1 and 2 (times 0 and 0.5) have stored values, and row 3 is past the cut. Row 9 is past
    // the grid itself and also reads as empty.
    m.BloodConcA.resize(2);  // a results block cut short
    grid.Rebuild(TimeCourseColumns(m), m.LastTimeIndex);
    EXPECT_FALSE(grid.TextMatrix(2, 2).isEmpty());
    EXPECT_TRUE(grid.TextMatrix(3, 2).isEmpty());
    EXPECT_TRUE(grid.TextMatrix(9, 2).isEmpty());
}

TEST_F(TimeCourseTest, TheEffectGridAddsItsColumnsToThePrintCopy)
{
    ModelState& m = Model();
    m.ModelChoice.Pharmacodynamics = 1;
    // An empty effect unit leaves the heading with empty brackets, "Effect []".
    m.EffectUnitText = QString();
    m.BloodConcUnit = 2;
    struct Row {
        qint16 pkPdModel;
        QStringList headers;
        bool effectSite;
    };
    // Only model 1 adds the effect-site column Ce.
    const Row rows[] = {
        {0, {"Time [h]", "Cp [ng/mL]", "Effect []"}, false},
        {1, {"Time [h]", "Cp [ng/mL]", "Ce [ng/mL]", "Effect []"}, true},
        {2, {"Time [h]", "Cp [ng/mL]", "Effect []"}, false},
    };
    ResultTableModels& tables = ResultTables();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pkPdModel);
        m.PdParams.PkPdModel = r.pkPdModel;
        tables.TimeCourse.Rebuild(TimeCourseColumns(m), m.LastTimeIndex);
        tables.Effect.Rebuild(EffectColumns(m), m.LastTimeIndex);
        EXPECT_EQ(Headers(tables.Effect), r.headers);
        WriteSimulationPrintCopies(m, 0);
        const Array2D<QString>& copy = m.ResultTextTable;
        // The effect is not scaled; Cp and Ce are.
        const int effect = r.effectSite ? 3 : 2;
        EXPECT_EQ(tables.Effect.TextMatrix(2, effect), QStringLiteral("4.00000E+01"));
        EXPECT_EQ(tables.Effect.TextMatrix(2, 1), QStringLiteral("4.00000E+00"));
        // In the print copy, column 8 holds the effect and column 7 holds Ce. Column 7 stays empty
        // when the model has no effect site.
        EXPECT_EQ(copy(8, 0), QStringLiteral("Effect []"));
        EXPECT_EQ(copy(8, 2), QStringLiteral("4.00000E+01"));
        EXPECT_EQ(copy(7, 2).isEmpty(), !r.effectSite);
        if (r.effectSite) {
            EXPECT_EQ(copy(7, 2), QStringLiteral("2.00000E+00"));
        }
        // The time course keeps columns 0 to 6.
        EXPECT_EQ(copy(0, 2), QStringLiteral("0.50"));
        EXPECT_EQ(copy(2, 2), tables.TimeCourse.TextMatrix(2, 2));
    }
    // The effect grid still holds its last rebuild, yet with the option off, column 8 of the copy
    // comes out empty.
    m.ModelChoice.Pharmacodynamics = 0;  // a case without the option prints no effect columns
    WriteSimulationPrintCopies(m, 0);
    EXPECT_TRUE(m.ResultTextTable(8, 0).isEmpty());
}

}  // namespace
