// The upgrade of what files before 6.00 leave in the model state, and the maxima that
// files before 4.00 do not store.
#include "legacy_common.h"
#include "legacy_support.h"
#include "upgrade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ModelState SimulationOf(qint16 version)
{
    ModelState s = PreviousCase();
    s.FileVersionCode = version;
    s.CaseMode = 0;
    return s;
}

// Runs stage 0 and then stage 1 on one state and one data type, so a test sees the whole upgrade;
// a test that must act between the stages, as the data-code test does with PkRoute, calls the
// stages itself.
void RunBothStages(ModelState& s, qint16& dataType)
{
    UpgradeLegacyModel(s, dataType, 0);
    UpgradeLegacyModel(s, dataType, 1);
}

// Files from 6.00 on, checked in both case modes with non-default fields set, must come back equal
// as a whole state, with the data type still 2.
TEST(UpgradeLegacyModel, LeavesFilesFromSixOnUntouched)
{
    for (const qint16 version : {qint16(600), qint16(610)}) {
        for (const qint16 mode : {qint16(0), qint16(1)}) {
            ModelState s = SimulationOf(version);
            s.CaseMode = mode;
            s.DataCategory = 4;
            s.Schedule.DoseCount = 3;
            s.Schedule.UniformDuration = 5;
            const ModelState before = s;
            qint16 dataType = 2;
            RunBothStages(s, dataType);
            EXPECT_TRUE(s == before);
            EXPECT_EQ(dataType, 2);
        }
    }
}

TEST(UpgradeLegacyModel, BuildsTheScheduleOfEveryDoseBeforeFive)
{
    struct Row {
        qint16 version;
        qint16 doses;
        double interval;  // h, what the old files call the calculation length
        double duration;  // in the time unit
        qint16 timeUnit;
        std::vector<double> apply;
        std::vector<double> remove;
        double calcLength;  // h, the whole schedule
    };
    // Row 410 traced: three doses 24 h apart give applications at 0, 24 and 48 h, removals 8 h
    // later at 8, 32 and 56, and a calculation length of 3 × 24 = 72 h; in row 300 the times are
    // in minutes, yet the length stays in hours, 2 × 12 = 24.
    const Row rows[] = {
        {410, 3, 24, 8, 0, {0, 24, 48}, {8, 32, 56}, 72},
        {300, 2, 12, 90, 1, {0, 720}, {90, 810}, 24},  // minutes: 12 h is 720 min
        {100, 1, 48, 24, 0, {0}, {24}, 48},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        ModelState s = SimulationOf(r.version);
        s.Schedule.DoseCount = r.doses;
        s.Schedule.CalcLength = r.interval;
        s.Schedule.UniformDuration = r.duration;
        s.Schedule.UniformSize = 10;
        s.Schedule.TimeUnit = r.timeUnit;
        qint16 dataType = 0;
        // Only stage 1 runs here, and it is the stage that lays out the per-dose schedule and sets
        // the amount and surface-concentration units.
        UpgradeLegacyModel(s, dataType, 1);
        EXPECT_EQ(s.Schedule.ApplyTime, r.apply);
        EXPECT_EQ(s.Schedule.RemoveTime, r.remove);
        EXPECT_EQ(s.Schedule.Size, std::vector<double>(std::size_t(r.doses), 10.0));
        EXPECT_DOUBLE_EQ(s.Schedule.CalcLength, r.calcLength);
        EXPECT_EQ(s.AmountUnit, 1);
        EXPECT_EQ(s.SkinParams.SurfaceConcUnit, 2);
    }
    // A 5.00 file keeps its schedule record exactly as read, even with several doses and a uniform
    // duration set.
    ModelState five = SimulationOf(500);
    five.Schedule.DoseCount = 3;
    five.Schedule.UniformDuration = 8;
    const ScheduleRecord kept = five.Schedule;
    qint16 dataType = 0;
    UpgradeLegacyModel(five, dataType, 1);
    EXPECT_TRUE(five.Schedule == kept);
}

TEST(UpgradeLegacyModel, ConvertsTheDataCodesOfFilesBeforeSix)
{
    struct Row {
        qint16 dataType;   // the file's type and category
        qint16 fileRoute;  // what the reader puts into PkRoute before stage 1
        qint16 type;
        qint16 category;
        qint16 route;
    };
    // Data type 4 is the one split by route: the route read from the file, 1 or 2, becomes PkRoute
    // 2 or 3, while type 2 ends with PkRoute 0 whatever was read.
    const Row rows[] = {
        {1, 5, 1, 1, 5}, {2, 5, 3, 2, 0},  // transdermal pharmacokinetics
        {3, 5, 4, 3, 5},                   // drug distribution in skin
        {4, 1, 3, 2, 2},                   // continuous i.v. infusion
        {4, 2, 3, 2, 3},                   // oral
        {5, 5, 5, 4, 5},                   // pharmacodynamics
    };
    for (const Row& r : rows) {
        // Folds the data type and file route into one trace number, as 41 for type 4 with route 1,
        // so a failure names its row.
        SCOPED_TRACE(r.dataType * 10 + r.fileRoute);
        ModelState s = PreviousCase();
        s.FileVersionCode = 520;
        s.CaseMode = 1;
        s.DataCategory = r.dataType;
        s.RepColumns = 4;
        qint16 dataType = r.dataType;
        UpgradeLegacyModel(s, dataType, 0);
        s.PkRoute = r.fileRoute;
        UpgradeLegacyModel(s, dataType, 1);
        EXPECT_EQ(dataType, r.type);
        EXPECT_EQ(s.DataCategory, r.category);
        EXPECT_EQ(s.PkRoute, r.route);
        EXPECT_EQ(s.RepColumns2, 4);
    }
}

TEST(UpgradeLegacyModel, SetsTheFieldsThatOlderSimulationsLack)
{
    // Stage results differ across the 5.10 boundary: 5.10 gets dissolution control on with a
    // vehicle volume of 0.3, 5.00 gets it off with no rate and a volume of 1.0.
    ModelState s510 = SimulationOf(510);
    ModelState s500 = SimulationOf(500);
    qint16 dataType = 0;
    RunBothStages(s510, dataType);
    RunBothStages(s500, dataType);
    EXPECT_EQ(s510.FormulationParams.DissolutionControlled, 1);
    EXPECT_DOUBLE_EQ(s510.FormulationParams.VehicleVolume, 0.3);
    EXPECT_EQ(s500.FormulationParams.DissolutionControlled, 0);
    EXPECT_EQ(s500.FormulationParams.DissolutionRate, 0);
    EXPECT_EQ(s500.FormulationParams.VehicleVolume, 1.0);

    // Before 4.00: binding from any Langmuir constant, no third compartment, no effect.
    ModelState unbound = SimulationOf(300);
    ModelState bound = SimulationOf(300);
    // One nonzero Langmuir constant at index 1 is enough to switch binding on; the unbound twin
    // keeps it off.
    bound.MetaboliteParams.LangmuirQvs[1] = 0.5;
    bound.PkParams.V3 = 5;
    bound.ModelChoice.Pharmacodynamics = 1;
    bound.PdParams.Kout = 4;
    RunBothStages(unbound, dataType);
    RunBothStages(bound, dataType);
    EXPECT_EQ(unbound.ModelChoice.Binding, 0);
    EXPECT_EQ(bound.ModelChoice.Binding, 1);
    EXPECT_EQ(bound.PkParams.V3, 0);
    EXPECT_EQ(bound.ModelChoice.Pharmacodynamics, 0);
    EXPECT_EQ(bound.PdParams.Emax, 0);
    // Pharmacodynamics is turned off and Emax cleared, yet Kout is left as the file had it.
    EXPECT_EQ(bound.PdParams.Kout, 4);
}

TEST(UpgradeLegacyModel, TakesTheAucOfOlderRunsFromTheirTimeCourse)
{
    // Trapezoids of 0, 2, 2, 0 mcg/mL at 0, 1, 3, 4 h: 1, 4, 1 (mcg/mL) h.
    for (const qint16 version : {qint16(300), qint16(410)}) {
        SCOPED_TRACE(version);
        ModelState s = SimulationOf(version);
        s.LastTimeIndex = 3;
        s.TimePoints = {0, 1, 3, 4};
        s.BloodConcA = {0, 2, 2, 0};
        s.BloodConcB = {0, 0, 0, 0};
        s.BloodConcC = {0, 0, 0, 0};
        // The stored total of 7 differs from the trapezoid sum of 6, so the assertions show which
        // versions keep the stored value and which recompute it.
        s.AucTotalValues = {7, 0, 0, 0};
        s.TmaxValues = {3.5, 0, 0, 0};
        qint16 dataType = 0;
        UpgradeLegacyModel(s, dataType, 1);
        if (version == 410) {
            // 4.x files store the whole run's AUC, Tmax and Cmax; they stay.
            EXPECT_EQ(s.CumAucA, (std::vector<double>{0, 1, 5, 7}));
            EXPECT_DOUBLE_EQ(s.TmaxValues[0], 3.5);
        } else {
            // For 3.00 the running trapezoid sums 1, then 1 + 4 = 5, then 5 + 1 = 6, and 6
            // replaces the stored total; for 4.10 the course ends at the stored 7 instead.
            EXPECT_EQ(s.CumAucA, (std::vector<double>{0, 1, 5, 6}));
            EXPECT_DOUBLE_EQ(s.AucTotalValues[0], 6);
            EXPECT_DOUBLE_EQ(s.CmaxValues[0], 2);
            EXPECT_DOUBLE_EQ(s.TmaxValues[0], 1);  // an equal later value keeps the first time
        }
        EXPECT_EQ(s.CumAucB, (std::vector<double>{0, 0, 0, 0}));
    }
}

TEST(UpgradeLegacyModel, GivesOldReplicatesTheTimesOfTheMeans)
{
    for (const qint16 asMeans : {qint16(0), qint16(1)}) {
        ModelState s = PreviousCase();
        s.FileVersionCode = 400;
        s.CaseMode = 1;
        s.DataCategory = 1;
        s.ObservedAsMeans = asMeans;
        s.LastTimeIndex = 2;
        s.TimePoints = {0, 1.5, 3};
        qint16 dataType = 1;
        UpgradeLegacyModel(s, dataType, 1);
        if (asMeans == 0) {
            EXPECT_EQ(s.RepCount, 2);
            // Without means, the replicate count is the last time index, 2, and the replicate
            // times copy the three time points.
            EXPECT_EQ(s.RepTime, s.TimePoints);
        } else {
            EXPECT_EQ(s.RepCount, 0);
            EXPECT_EQ(s.RepTime, std::vector<double>{0});
        }
        // The first extent of the replicate values is always one more than the replicate count, 3
        // or 1 here.
        EXPECT_EQ(s.RepValue.Extent0(), std::size_t(s.RepCount) + 1);
    }
}

TEST(RecomputeResultMaxima, KeepsRunningMaximaAndTheLogarithmicFloor)
{
    struct Row {
        qint16 category;
        std::vector<double> mean;
        std::vector<double> error;
        double maximum;
        double floor;
    };
    // Row one traced: mean + error gives 6, 6 and 2, so the maximum is 6; mean − error gives 4, 0
    // and −1, and the smallest positive, 4, is the logarithmic floor.
    const Row rows[] = {
        {3, {5, 3, 1}, {1, 3, 2}, 6, 4},  // mean - error: 4, 0, -1
        {3, {1, 2}, {1, 2}, 4, 4},        // no positive difference: the floor is the maximum
        {4, {0.5, 8}, {0.1, 1}, 9, 0.4},
    };
    for (const Row& r : rows) {
        ModelState s = PreviousCase();
        s.DataCategory = r.category;
        // The last time index follows the mean's length, so a two-point row uses only the first
        // two of the three times.
        s.LastTimeIndex = qint16(r.mean.size() - 1);
        s.TimePoints = {0, 1, 2};
        s.BloodConcA = r.mean;
        s.DataError = r.error;
        RecomputeResultMaxima(s);
        // Category 3 fills the distribution maxima; other categories, such as 4 here, fill the
        // blood-concentration and pharmacokinetic fields.
        if (r.category == 3) {
            EXPECT_DOUBLE_EQ(s.ResultMaxima.DistributionConc, r.maximum);
            EXPECT_DOUBLE_EQ(s.ResultMaxima.DistributionMinPositive, r.floor);
        } else {
            EXPECT_DOUBLE_EQ(s.ResultMaxima.BloodConcA, r.maximum);
            EXPECT_DOUBLE_EQ(s.ResultMaxima.PkMinPositive, r.floor);
        }
    }

    ModelState negative = PreviousCase();
    negative.DataCategory = 0;
    negative.LastTimeIndex = 1;
    negative.TimePoints = {0, 2};
    negative.AmountA = {-3, -1};
    // With only negative amounts the amount maximum stays at 0, while the time maximum is still
    // the last time, 2.
    RecomputeResultMaxima(negative);
    EXPECT_EQ(negative.ResultMaxima.AmountA, 0);
    EXPECT_EQ(negative.ResultMaxima.Time, 2);
}

}  // namespace
