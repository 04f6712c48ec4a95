/*
 * Tests that GetDataGridUnits turns a data category, x unit and y unit into the x header, the x
 * number pattern, the y caption and the display factors. It also tests that DataGridUnitsOf takes
 * the unit choice that belongs to each data type of a ModelState. The last test checks that
 * ReplicateGridHeaders and MeanErrorGridHeaders build the header lines of both grids from those
 * units.
 */
#include "datagridunits.h"

#include "modelstate.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(DataGridUnits, CaptionsPatternsAndFactorsByCategoryAndUnit)
{
    // One expected result for each category, x unit and y unit; the factors are what an internal
    // value is multiplied by before it is shown.
    struct Row {
        qint16 category, xUnit, yUnit;
        const char* xHeader;
        const char* xFormat;
        const char* yCaption;
        double xFactor, yFactor;
    };
    // The last two rows show that a combination with no match gives empty texts and factors of 1.
    const Row rows[] = {
        {1, 0, 0, "Time [h]", "0.00", "[mg/cm2]", 1, 1e-3},  // 1 mcg/cm2 shows as 0.001 mg/cm2
        {1, 0, 1, "Time [h]", "0.00", "[mcg/cm2]", 1, 1},
        {1, 0, 2, "Time [h]", "0.00", "[ng/cm2]", 1, 1e3},
        {2, 0, 3, "Time [h]", "0.00", "[pg/mL]", 1, 1e6},
        {2, 0, 0, "Time [h]", "0.00", "[mg/mL]", 1, 1e-3},
        {3, 0, 2, "x [cm]", "0.00000", "[mcg/mL]", 1, 1},
        {3, 1, 1, "x [mm]", "0.00000", "[mg/mL]", 10, 1e-3},  // 1 cm is 10 mm
        {3, 2, 0, "x [mcm]", "0.00", "[g/mL]", 1e4, 1e-6},    // 1 cm is 10000 mcm
        {4, 0, 0, "Time [h]", "0.00", "[%]", 1, 1},
        {5, 0, 0, "", "", "", 1, 1},  // no such category
        {1, 1, 0, "", "", "", 1, 1},  // no x unit for times
    };
    for (const Row& r : rows) {
        // Traces 10 times the category plus the x unit, so category 3 with x unit 2 traces 32;
        // rows that share both, like the first three, trace the same number.
        SCOPED_TRACE(10 * r.category + r.xUnit);
        // The fourth argument becomes the y caption of category 4, as the "[%]" row shows.
        const DataGridUnits u = GetDataGridUnits(r.category, r.xUnit, r.yUnit, QStringLiteral("%"));
        EXPECT_EQ(u.XHeader, QString::fromLatin1(r.xHeader));
        EXPECT_EQ(u.XFormat, QString::fromLatin1(r.xFormat));
        EXPECT_EQ(u.YCaption, QString::fromLatin1(r.yCaption));
        EXPECT_DOUBLE_EQ(u.XFactor, r.xFactor);
        EXPECT_DOUBLE_EQ(u.YFactor, r.yFactor);
    }
}

TEST(DataGridUnits, EachDataTypeUsesItsOwnUnitChoices)
{
    // Each data type is given a different unit choice, so each row shows which choice its type
    // reads: "mmHg" appears only through EffectUnitText.
    ModelState s;
    s.AmountUnit = 2;
    s.BloodConcUnit = 3;
    s.DepthUnit = 1;
    s.SkinConcUnit = 0;
    s.EffectUnitText = QStringLiteral("mmHg");
    struct Row {
        qint16 type, category;
        const char* yCaption;
        const char* xHeader;
    };
    const Row rows[] = {{1, 1, "[ng/cm2]", "Time [h]"},
                        {2, 1, "[ng/cm2]", "Time [h]"},
                        {3, 2, "[pg/mL]", "Time [h]"},
                        {4, 3, "[g/mL]", "x [mm]"},
                        {5, 4, "[mmHg]", "Time [h]"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        s.DataType = r.type;
        s.DataCategory = r.category;
        const DataGridUnits u = DataGridUnitsOf(s);
        EXPECT_EQ(u.YCaption, QString::fromLatin1(r.yCaption));
        EXPECT_EQ(u.XHeader, QString::fromLatin1(r.xHeader));
    }
}

TEST(DataGridUnits, HeaderLinesOfBothGrids)
{
    // An empty effect text is passed because category 1 never shows it.
    const DataGridUnits u = GetDataGridUnits(1, 0, 1, QString());
    const QStringList replicates = ReplicateGridHeaders(u, 256);
    // One x header plus one "k [unit]" header for each of the 256 replicates.
    ASSERT_EQ(replicates.size(), 257);
    EXPECT_EQ(replicates.at(0), QStringLiteral("Time [h]"));
    EXPECT_EQ(replicates.at(1), QStringLiteral("1 [mcg/cm2]"));
    EXPECT_EQ(replicates.at(256), QStringLiteral("256 [mcg/cm2]"));
    // Error type 0 names the error column S.D., and type 1 names it S.E.
    EXPECT_EQ(MeanErrorGridHeaders(u, 0), QStringList({"Time [h]", "Mean [mcg/cm2]", "S.D. [mcg/cm2]"}));
    EXPECT_EQ(MeanErrorGridHeaders(u, 1).at(2), QStringLiteral("S.E. [mcg/cm2]"));
}

}  // namespace
