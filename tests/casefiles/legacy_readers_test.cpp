// Hand-made files of every earlier version: what each reader and the upgrade derive, and the
// round trip of the upgraded case through the current format.
#include "legacy_support.h"

#include "modelfile.h"
#include "simulationsection.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Check = std::function<void(const ModelState&)>;

// One fixture read through the legacy readers, with the version code it must report and a check of
// the fields that the read and the upgrade derive from it.
struct Row {
    const char* file;
    qint16 version;
    qint16 dataType;  // as the file's data type comes out of the read
    Check check;
};

// Asserts the sizes first so the element loop never indexes past actual. EXPECT_DOUBLE_EQ allows a
// few units in the last place, because many expected values come out of arithmetic in the upgrade.
void ExpectVector(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "element " << i;
}

// What a file before 6.00 cannot hold keeps the default, never the previous case's value.
void ExpectDefaultsForUncarried(const ModelState& s)
{
    EXPECT_EQ(s.SkinParams.Condition, 0);
    EXPECT_EQ(s.BindingParams.Scheme, 0);
    EXPECT_EQ(s.BindingParams.FreundlichKsc, 0);
    EXPECT_EQ(s.MetaboliteParams.BindingScheme[1], 0);
    EXPECT_EQ(s.MetaboliteParams.FreundlichExpVs[0], 0);
    EXPECT_EQ(s.PdParams.Kin, 0);
    EXPECT_EQ(s.FitSS, 0);
    EXPECT_EQ(s.RegWindowCount, 0);
}

// Simulation files (.pmsd) expect data type 0 and data files (.pmdt) a nonzero type. The two
// oldest layouts report version codes -1 for keyword files and 0 for numeric files.
const Row kRows[] = {
    {"v52_sim.pmsd", 520, 0,
     [](const ModelState& s) {
         ExpectDefaultsForUncarried(s);
         EXPECT_EQ(s.EffectUnitText, QStringLiteral("%"));
         EXPECT_EQ(s.ModelChoice.Formulation, 1);  // model code 2: drug-dissolved matrix
         EXPECT_EQ(s.FormulationParams.DissolutionControlled, 1);
         EXPECT_DOUBLE_EQ(s.FormulationParams.DissolutionRate, 0.002);
         EXPECT_DOUBLE_EQ(s.FormulationParams.VehicleVolume, 0.05);
         EXPECT_EQ(s.MetabolismParams.HasDrugC, 1);  // stored as -1
         ExpectVector(s.Schedule.ApplyTime, {0, 24});
         ExpectVector(s.Schedule.RemoveTime, {8, 32});
         ExpectVector(s.Schedule.Size, {10, 12});
         // Doses applied at 0 and 24 h and removed at 8 and 32 h, with the run length of 48 h read
         // as stored.
         EXPECT_DOUBLE_EQ(s.Schedule.CalcLength, 48);
         ExpectVector(s.SkinParams.SurfaceConcRatio, {1, 0.5, 2, 0});
         EXPECT_EQ(s.SkinParams.SurfaceConcVaries, 1);
         EXPECT_EQ(s.MeshCount, 2);
         EXPECT_EQ(s.LastTimeIndex, 1);
         EXPECT_DOUBLE_EQ(s.SkinProfileA(0, 1), 8000);
         EXPECT_DOUBLE_EQ(s.ViableProfileC(2, 1), 7);
         EXPECT_EQ(s.SkinProfileA.Extent0(), 5u);
         // The last cumulative area equals the stored total in AucTotalValues, so the two blocks
         // of the file agree.
         ExpectVector(s.CumAucA, {0, 0.005});
         EXPECT_DOUBLE_EQ(s.AucTotalValues[0], 0.005);
         EXPECT_EQ(s.AmountUnit, 0);
         EXPECT_EQ(s.DepthUnit, 1);
     }},
    {"v50_sim.pmsd", 500, 0,
     [](const ModelState& s) {
         EXPECT_EQ(s.ModelChoice.Formulation, 3);  // model code 7: vehicle, one layer
         EXPECT_EQ(s.ModelChoice.SkinLayers, 1);
         EXPECT_EQ(s.FormulationParams.DissolutionControlled, 0);
         EXPECT_EQ(s.FormulationParams.DissolutionRate, 0);
         EXPECT_EQ(s.FormulationParams.VehicleVolume, 1.0);
         EXPECT_EQ(s.SkinParams.SurfaceConcVaries, 0);
         // A file that stores no varying surface concentration holds a ratio of 1 at every step.
         ExpectVector(s.SkinParams.SurfaceConcRatio, {1, 1, 1});
         EXPECT_DOUBLE_EQ(s.BindingParams.LangmuirPsc, 0.1);
     }},
    {"v51_data_invitro.pmdt", 510, 1,
     [](const ModelState& s) {
         EXPECT_EQ(s.RepColumns, 2);
         EXPECT_EQ(s.RepColumns2, 2);
         // Fields that are not numbers, such as text after a number, an empty field or letters
         // alone, are read as their leading number or as 0 rather than refused.
         EXPECT_DOUBLE_EQ(s.RepValue(1, 0), 10.5);  // "10.5abc"
         EXPECT_DOUBLE_EQ(s.RepValue(2, 0), 0);     // empty field
         EXPECT_DOUBLE_EQ(s.RepValue(2, 1), 20);
         EXPECT_DOUBLE_EQ(s.RepValue2(1, 1), 0);  // "xyz"
         EXPECT_EQ(s.AnalysisLayers, 1);
         EXPECT_EQ(s.RegPoints2, 2);
         EXPECT_EQ(s.RegWindowCount, 1);
         EXPECT_DOUBLE_EQ(s.RegLagTime[0], 0.5);
         EXPECT_EQ(s.CsCourseCount, 1);  // a stored 0 means one interval
         ExpectVector(s.AmountC, {1, 0.9});
         EXPECT_DOUBLE_EQ(s.EstimationData.Cs, 100);
     }},
    {"v51_data_pk.pmdt", 510, 3,
     [](const ModelState& s) {
         EXPECT_EQ(s.PkRoute, 0);
         // The stored deconvolution count is the index of the last row, so a stored 0 still leaves
         // one row.
         EXPECT_EQ(s.DataCount2, 1);  // a stored 0 means one row
         ExpectVector(s.CumAucA, {0, 4});
         EXPECT_DOUBLE_EQ(s.FitCoef[7], 8);
         ExpectVector(s.AmountA, {50, 0});
     }},
    {"v50_data_pk.pmdt", 500, 3,
     [](const ModelState& s) {
         EXPECT_EQ(s.PkRoute, 0);
         EXPECT_EQ(s.DataCount2, 1);  // no deconvolution in 5.0: one empty row
         ExpectVector(s.BloodConcA, {0, 4});
         ExpectVector(s.CumAucA, {0, 4});
         EXPECT_DOUBLE_EQ(s.ResultMaxima.BloodConcA, 4.5);
         // The transdermal coefficients first appear in 5.1, so a 5.0 file leaves them at 0.
         EXPECT_DOUBLE_EQ(s.FitCoef[0], 0);  // not stored before 5.1
     }},
    {"v50_data_pkfit.pmdt", 500, 3,
     [](const ModelState& s) {
         EXPECT_EQ(s.PkRoute, 1);  // 5.0 stores no route: i.v. bolus
         EXPECT_EQ(s.PkCompartments, 2);
         EXPECT_DOUBLE_EQ(s.FitCoef[5], 6);
         EXPECT_DOUBLE_EQ(s.PkModelParam[7], 18);
         EXPECT_DOUBLE_EQ(s.DataTime2[50], 5);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.PkFit, 11);
     }},
    {"v52_data_pkfit.pmdt", 520, 3,
     [](const ModelState& s) {
         EXPECT_EQ(s.PkRoute, 3);  // route code 2: oral
         EXPECT_EQ(s.CaseWeightPk, 1);
         EXPECT_DOUBLE_EQ(s.PkBioavailability, 80);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.PkMinPositive, 9);
         EXPECT_EQ(s.FitErrorFlag, 1);
     }},
    {"v50_data_distribution.pmdt", 500, 4,
     [](const ModelState& s) {
         EXPECT_EQ(s.DataCategory, 3);
         EXPECT_EQ(s.DepthUnit, 2);
         EXPECT_DOUBLE_EQ(s.EstimationData.ThicknessSC, 0.0015);
         // A distribution fit coefficient of 1e-9 survives the upgrade unrounded.
         EXPECT_DOUBLE_EQ(s.FitCoef[0], 1e-9);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.DistributionFit, 105);
     }},
    {"v52_data_pd.pmdt", 520, 5,
     [](const ModelState& s) {
         EXPECT_EQ(s.DataCategory, 4);
         ExpectVector(s.EffectValues, {5, 40});
         EXPECT_DOUBLE_EQ(s.ResultMaxima.Effect, 42);
     }},
    {"v410_sim.pmsd", 410, 0,
     [](const ModelState& s) {
         // Version 4.10 adds a third PK compartment, a loading ratio and unit codes. The fields
         // checked by ExpectDefaultsForUncarried are absent from it, so they stay at zero.
         ExpectDefaultsForUncarried(s);
         // Three doses a day apart, each on for 8 h; the run covers all three.
         ExpectVector(s.Schedule.ApplyTime, {0, 24, 48});
         ExpectVector(s.Schedule.RemoveTime, {8, 32, 56});
         ExpectVector(s.Schedule.Size, {10, 10, 10});
         EXPECT_DOUBLE_EQ(s.Schedule.CalcLength, 72);
         EXPECT_EQ(s.ModelChoice.Formulation, 2);
         EXPECT_DOUBLE_EQ(s.FormulationParams.Solubility, 8000);  // dispersed matrix
         EXPECT_DOUBLE_EQ(s.FormulationParams.LoadingRatio, 2.5);
         EXPECT_EQ(s.FormulationParams.InitialConcUnit, 2);
         EXPECT_EQ(s.PkParams.VolumeUnit, 1);
         EXPECT_EQ(s.PkParams.RateUnit, 2);
         EXPECT_EQ(s.SkinConcUnit, 2);
         EXPECT_DOUBLE_EQ(s.PkParams.V3, 10);  // a third compartment from 4.00 on
         EXPECT_EQ(s.ModelChoice.Pharmacodynamics, 1);
         ExpectVector(s.SkinParams.SurfaceConcRatio, {1, 1, 1, 1, 1});
         // Trapezoids of 0, 1, 2, 1 mcg/mL a day apart; the last is the stored total.
         ExpectVector(s.CumAucA, {0, 12, 48, 84});
         // Tmax of 48 h is the time of the largest point, 2, of the course above. The areas add up
         // as 24*(0+1)/2 = 12, then 24*(1+2)/2 = 36 for 48, then 24*(2+1)/2 = 36 for 84.
         EXPECT_DOUBLE_EQ(s.TmaxValues[0], 48);
     }},
    {"v400_sim.pmsd", 400, 0,
     [](const ModelState& s) {
         // 4.00 does not store the loading ratio, so the reader supplies 2 while every other field
         // matches 4.10, as the separate test below shows.
         EXPECT_DOUBLE_EQ(s.FormulationParams.LoadingRatio, 2);  // not stored: the default
         EXPECT_DOUBLE_EQ(s.Schedule.CalcLength, 72);
     }},
    {"v400_data_invitro.pmdt", 400, 1,
     [](const ModelState& s) {
         EXPECT_EQ(s.RepCount, 2);
         EXPECT_EQ(s.RepColumns2, 3);
         ExpectVector(s.RepTime, {0, 1, 2});
         EXPECT_DOUBLE_EQ(s.RepValue(1, 0), 10);
         EXPECT_DOUBLE_EQ(s.RepValue(2, 2), 21);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.PermeationTime, 2);
         // Version 4.00 in vitro files carry replicate rows keyed by RepTime, and the maximum time
         // comes from the last of them.
         EXPECT_EQ(s.CaseErrorType, 1);
     }},
    {"v410_data_pk.pmdt", 410, 3,
     [](const ModelState& s) {
         EXPECT_EQ(s.DataCategory, 2);
         EXPECT_EQ(s.PkRoute, 0);
         EXPECT_EQ(s.RepCount, 0);
         EXPECT_EQ(s.DataCount2, 1);  // no deconvolution: one empty row
         ExpectVector(s.BloodConcA, {0, 2});
         EXPECT_DOUBLE_EQ(s.ResultMaxima.PkTime, 4);
     }},
    {"v410_data_pd.pmdt", 410, 5,
     [](const ModelState& s) {
         EXPECT_EQ(s.DataCategory, 4);
         EXPECT_EQ(s.EffectUnitText, QStringLiteral("%"));
         ExpectVector(s.EffectValues, {0, 30});
         EXPECT_DOUBLE_EQ(s.ResultMaxima.PdTime, 2);
     }},
    {"v300_sim.pmsd", 300, 0,
     [](const ModelState& s) {
         ExpectDefaultsForUncarried(s);
         // The comment is quoted in the file, so its comma stays inside the text instead of
         // splitting the item.
         EXPECT_EQ(s.CaseComment, QStringLiteral("Three-oh, with a comma"));
         EXPECT_EQ(s.ModelChoice.Metabolism, 1);  // #TRUE#
         EXPECT_EQ(s.ModelChoice.Iontophoresis, 0);
         EXPECT_EQ(s.SkinParams.SurfaceConcVaries, 1);
         EXPECT_EQ(s.ModelChoice.Binding, 1);  // drug B's Langmuir p is 0.5
         EXPECT_EQ(s.ModelChoice.Pharmacodynamics, 0);
         EXPECT_EQ(s.PdParams.EC50, 0);
         EXPECT_DOUBLE_EQ(s.OutputInterval, 3600);
         ExpectVector(s.Schedule.RemoveTime, {6});
         // Maxima of the time course and of the profiles, nodes 0..M+1.
         EXPECT_DOUBLE_EQ(s.ResultMaxima.Time, 12);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.AmountC, 0.5);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.SkinConcA, 8000);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.SkinConcB, 600);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.ViableConcC, 7);
         // Not stored before 4.00: from the time course, 12 h * (0 + 0.02) / 2.
         ExpectVector(s.CumAucA, {0, 0.12});
         EXPECT_DOUBLE_EQ(s.AucTotalValues[0], 0.12);
         // The largest of the two course values 0 and 0.02 is 0.02, reached at 12 h, the time that
         // TmaxValues[2] holds.
         EXPECT_DOUBLE_EQ(s.CmaxValues[0], 0.02);
         EXPECT_DOUBLE_EQ(s.TmaxValues[2], 12);
     }},
    {"v300_data_invitro.pmdt", 300, 1,
     [](const ModelState& s) {
         EXPECT_EQ(s.RepColumns, 1);
         EXPECT_EQ(s.RepCount, 1);
         ExpectVector(s.RepTime, {0, 1});
         EXPECT_DOUBLE_EQ(s.RepValue(1, 1), 11);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.AmountA, 11);  // mean plus error
     }},
    {"v200_sim.pmsd", 200, 0,
     [](const ModelState& s) {
         EXPECT_EQ(s.LayoutRevision, 2);
         EXPECT_EQ(s.ModelChoice.Metabolism, 1);
         EXPECT_EQ(s.MetabolismParams.HasDrugC, 1);
         EXPECT_EQ(s.MetabolismParams.Kinetics, 0);  // Km 2: Michaelis-Menten
         // Positions 5 and 3 between h = 0.002 and L = 0.02 cm.
         EXPECT_DOUBLE_EQ(s.SkinParams.SubcutDepth, 0.011);
         // With 10 mesh intervals between h = 0.002 and L = 0.02 cm each step is 0.0018 cm, so
         // position 5 gives 0.002 + 5*0.0018 = 0.011 and position 3 gives 0.002 + 3*0.0018 =
         // 0.0074.
         EXPECT_DOUBLE_EQ(s.MetabolismParams.MaxActivityDepth, 0.0074);
         EXPECT_EQ(s.SkinParams.SurfaceConcStepIndex, 3);
         EXPECT_EQ(s.SkinParams.SurfaceConcVaries, 0);
         ExpectVector(s.SkinParams.SurfaceConcRatio, {1, 1, 0});
         EXPECT_EQ(s.MeshCount, 10);
         // Ratios to Cs = 10000 become concentrations.
         EXPECT_DOUBLE_EQ(s.SkinProfileA(5, 1), 5000);
         // Each ratio is multiplied by Cs = 10000, so 5000 and 100 come from ratios of 0.5 and
         // 0.01.
         EXPECT_DOUBLE_EQ(s.ViableProfileB(3, 0), 100);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.SkinConcA, 10000);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.ViableConcC, 50);
         EXPECT_DOUBLE_EQ(s.MetaboliteParams.V1[1], 80000);
     }},
    {"v200_data_pk.pmdt", 200, 3,
     [](const ModelState& s) {
         EXPECT_EQ(s.RepColumns, 2);
         EXPECT_EQ(s.RepCount, 1);
         ExpectVector(s.RepTime, {0, 4});
         EXPECT_DOUBLE_EQ(s.RepValue(1, 1), 5);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.BloodConcA, 5);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.PkTime, 4);
     }},
    {"v100_sim.pmsd", 100, 0,
     [](const ModelState& s) {
         EXPECT_EQ(s.LayoutRevision, 1);
         EXPECT_DOUBLE_EQ(s.Schedule.LegacyCalcLength, 8);
         // Two doses 4 h apart: the run covers both, and so do the results.
         EXPECT_DOUBLE_EQ(s.Schedule.CalcLength, 8);
         ExpectVector(s.Schedule.ApplyTime, {0, 4});
         ExpectVector(s.Schedule.RemoveTime, {3, 7});
         // Index 8 is the last of nine output times, and the last time equals the 8 h run length.
         EXPECT_EQ(s.LastTimeIndex, 8);
         EXPECT_DOUBLE_EQ(s.TimePoints[8], 8);
         EXPECT_DOUBLE_EQ(s.SkinProfileA(1, 4), 8000);
         EXPECT_DOUBLE_EQ(s.SkinProfileA(0, 5), 0);  // profiles of the first interval only
         // Half-hourly table cut to the 3 h application.
         EXPECT_EQ(s.SkinParams.SurfaceConcCount, 6);
         // Six half-hour steps cover the 3 h application, so the table holds SurfaceConcCount + 1
         // = 7 ratios, and the step index 2 marks the change from 1 to 0.5 at 1 h.
         ExpectVector(s.SkinParams.SurfaceConcRatio, {1, 1, 0.5, 0.5, 1, 1, 1});
         EXPECT_EQ(s.SkinParams.SurfaceConcStepIndex, 2);
         EXPECT_EQ(s.SkinParams.SurfaceConcVaries, 1);
         EXPECT_DOUBLE_EQ(s.CmaxValues[0], 5);
         EXPECT_DOUBLE_EQ(s.TmaxValues[0], 5);
         EXPECT_DOUBLE_EQ(s.AucTotalValues[0], 23);
     }},
    {"v112_sim.pmsd", 112, 0,
     [](const ModelState& s) {
         EXPECT_DOUBLE_EQ(s.MetaboliteParams.Dsc[0], 2.5e-11);
         // The metabolite diffusivities of 1.12 equal the parent's 2.5e-11.
         EXPECT_DOUBLE_EQ(s.MetaboliteParams.Dsc[1], 2.5e-11);
         EXPECT_EQ(s.MetabolismParams.HasDrugC, 0);
         EXPECT_DOUBLE_EQ(s.MetabolismParams.VmaxAB, 0.2);
         EXPECT_DOUBLE_EQ(s.MetabolismParams.KmBC, 2);
         EXPECT_EQ(s.MetabolismParams.Kinetics, 0);
         EXPECT_DOUBLE_EQ(s.MetaboliteParams.V1[1], 100000);
         EXPECT_EQ(s.ModelChoice.Binding, 1);
         EXPECT_DOUBLE_EQ(s.SkinParams.SurfaceConcStep, 30);
         EXPECT_EQ(s.SkinParams.SurfaceConcStepIndex, 2);
         EXPECT_DOUBLE_EQ(s.Schedule.CalcLength, 12);
         ExpectVector(s.AmountB, {0, 0.5});
         EXPECT_DOUBLE_EQ(s.SkinProfileB(0, 1), 3000);
         // A one-layer model has no viable layer, so its viable profile stays 0.
         EXPECT_DOUBLE_EQ(s.ViableProfileA(0, 1), 0);  // one layer
     }},
    {"v110_data_invitro.pmdt", 110, 1,
     [](const ModelState& s) {
         EXPECT_EQ(s.RepColumns, 3);
         ExpectVector(s.RepTime, {0, 2});
         EXPECT_DOUBLE_EQ(s.RepValue(1, 2), 9);
         ExpectVector(s.AmountA, {0, 8});
     }},
    {"v112_data_invitro.pmdt", 112, 1,
     [](const ModelState& s) {
         EXPECT_EQ(s.RepColumns, 2);
         EXPECT_DOUBLE_EQ(s.RepValue(0, 1), 2);
         // The replicate times of 1.12 become the case's time points.
         ExpectVector(s.TimePoints, {0, 2});
     }},
    {"v100_data_pk.pmdt", 100, 3,
     [](const ModelState& s) {
         EXPECT_EQ(s.RepColumns, 3);
         EXPECT_DOUBLE_EQ(s.RepValue(1, 2), 4);
         ExpectVector(s.BloodConcA, {1, 3});
         EXPECT_EQ(s.PkRoute, 0);
     }},
    {"v0_keyword_sim.pmsd", -1, 0,
     [](const ModelState& s) {
         EXPECT_EQ(s.FileVersionText, QStringLiteral("PERM-SIM(TM) Ver-1"));
         EXPECT_EQ(s.LayoutRevision, 0);
         EXPECT_EQ(s.ModelChoice.ModelType, 0);
         EXPECT_EQ(s.ModelChoice.Metabolism, 1);
         // Rate constants per diffusion time: 2 * 5e-11 / 0.002 / 0.002 1/s; Km per Cs.
         EXPECT_DOUBLE_EQ(s.MetabolismParams.RateAB, 2.5e-5);
         EXPECT_DOUBLE_EQ(s.MetabolismParams.KmAB, 10);
         // Vmax is scaled like the rate constants, per diffusion time and relative to Cs, so it is
         // read as 2.5e-4 rather than taken as stored.
         EXPECT_DOUBLE_EQ(s.MetabolismParams.VmaxAB, 2.5e-4);
         EXPECT_EQ(s.MetabolismParams.Inhibition, 1);
         EXPECT_EQ(s.MetabolismParams.HasDrugC, 0);
         EXPECT_DOUBLE_EQ(s.MetaboliteParams.Dvs[1], 2.5e-8);
         // QMX30: half-hourly ratios; from the 2 h application on the ratio is 1.
         EXPECT_EQ(s.SkinParams.SurfaceConcCount, 8);
         // Entry i stands at 0.5*i h, so entry 4 is the 2 h mark where the ratio turns to 1. The
         // count of 8 steps gives 9 entries, the last of them 0.
         ExpectVector(s.SkinParams.SurfaceConcRatio, {0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1, 0});
         EXPECT_EQ(s.SkinParams.SurfaceConcVaries, 1);
         EXPECT_DOUBLE_EQ(s.Schedule.CalcLength, 8);
         ExpectVector(s.Schedule.RemoveTime, {2, 6});
         EXPECT_EQ(s.LastTimeIndex, 8);
         EXPECT_DOUBLE_EQ(s.AmountB[8], 0.8);
         EXPECT_DOUBLE_EQ(s.BloodConcA[4], 0.04);
         EXPECT_DOUBLE_EQ(s.ResultMaxima.BloodConcA, 0.04);
     }},
    {"v0_numeric_sim.pmsd", 0, 0,
     [](const ModelState& s) {
         EXPECT_EQ(s.LayoutRevision, 1);
         EXPECT_EQ(s.ModelChoice.ModelType, 1);
         EXPECT_EQ(s.ModelChoice.SkinLayers, 1);
         EXPECT_DOUBLE_EQ(s.SkinParams.SurfaceConcStep, 60);
         EXPECT_EQ(s.SkinParams.SurfaceConcCount, 6);
         EXPECT_EQ(s.SkinParams.SurfaceConcVaries, 0);
         // A numeric file with a 60 minute step holds seven amounts, one each hour from 0 to 6.
         ExpectVector(s.AmountA, {0, 2, 4, 6, 8, 10, 12});
         EXPECT_DOUBLE_EQ(s.CmaxValues[0], 0.3);
     }},
    {"v0_numeric_data.pmdt", 0, 3,
     [](const ModelState& s) {
         EXPECT_EQ(s.DataCategory, 2);
         ExpectVector(s.TimePoints, {0, 1, 2});
         ExpectVector(s.BloodConcA, {5, 4, 3});
         EXPECT_DOUBLE_EQ(s.ResultMaxima.BloodConcA, 5);
     }},
};

// For each row the read must succeed and set version, data type, mode and derived fields. The
// upgraded case is then written in the current format and read again, and it must match field for
// field.
TEST(LegacyReaders, ReadUpgradeAndRoundTripThroughTheCurrentFormat)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.file);
        ModelState s = PreviousCase();
        // Starts at -7, which no row expects, so a reader that never writes the data type fails
        // the check below.
        qint16 dataType = -7;
        const FileResult read = ReadLegacyFixture(row.file, s, dataType);
        EXPECT_TRUE(read.ok) << read.message.toStdString();
        // A failed read leaves the case unchanged, so the derived-field checks and the round trip
        // would only repeat that failure.
        if (!read.ok)
            continue;
        EXPECT_EQ(s.FileVersionCode, row.version);
        EXPECT_EQ(dataType, row.dataType);
        // The mode follows the data type: 0 for a simulation and 1 for any kind of data file.
        EXPECT_EQ(s.CaseMode, row.dataType == 0 ? 0 : 1);
        // The case bookkeeping and run settings are the program's, not the file's.
        EXPECT_EQ(s.CaseCount, 2);
        EXPECT_EQ(s.CalcOptions.MeshIndex, 1);
        row.check(s);

        ModelState reread = RoundTrip(s);
        // Whatever version was read, the rewritten file carries 610, the code of the current
        // format.
        EXPECT_EQ(reread.FileVersionCode, 610);
        ExpectSameCase(s, reread);
    }
}

}  // namespace

namespace {

// The string_view only points into bytes, so bytes must live until ReadModelBytes returns, as it
// does here.
FileResult ReadBytes(ModelState& s, const QByteArray& bytes, qint16& dataType, bool headerOnly = false)
{
    return ReadModelBytes(s, std::string_view(bytes.constData(), std::size_t(bytes.size())), dataType, headerOnly);
}

// Replaces the 1-based line `line`; an index beyond the count of newline-split pieces is out of
// range for the list. The split keeps the empty piece after a final newline, so the join restores
// it.
QByteArray WithLine(QByteArray bytes, int line, const QByteArray& text)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines[line - 1] = text;
    return lines.join('\n');
}

TEST(LegacyReaders, FiveOneKeepsItsOwnDissolutionValues)
{
    const QByteArray v52 = LegacyFixture("v52_sim.pmsd");
    const QByteArray v51 = WithLine(v52, 1, "PERM-SIM(R) 5.1");
    for (const auto& [rate, controlled] : {std::pair{"0.002", 1}, std::pair{"0", 0}}) {
        ModelState s = PreviousCase();  // dissolution-controlled with 0.5 1/s
        qint16 dataType = 0;
        ASSERT_TRUE(ReadBytes(s, WithLine(v51, 10, QByteArray(rate) + ",0.05"), dataType).ok);
        EXPECT_EQ(s.FileVersionCode, 510);
        EXPECT_EQ(s.FormulationParams.DissolutionControlled, controlled);
        EXPECT_DOUBLE_EQ(s.FormulationParams.VehicleVolume, 0.05);
    }
}

// After copying the loading ratio, the version code and text, and rebuilding ResultInputs from the
// run inputs, the 4.00 case must equal the 4.10 case in every field.
TEST(LegacyReaders, FourOhAndFourTenDifferOnlyByTheLoadingRatio)
{
    ModelState v400 = PreviousCase();
    ModelState v410 = PreviousCase();
    qint16 dataType = 0;
    ASSERT_TRUE(ReadLegacyFixture("v400_sim.pmsd", v400, dataType).ok);
    ASSERT_TRUE(ReadLegacyFixture("v410_sim.pmsd", v410, dataType).ok);
    EXPECT_DOUBLE_EQ(v400.FormulationParams.LoadingRatio, 2);
    v400.FormulationParams.LoadingRatio = v410.FormulationParams.LoadingRatio;
    v400.FileVersionCode = v410.FileVersionCode;
    v400.FileVersionText = v410.FileVersionText;
    // The results note the inputs they were read with, the loading ratio among them.
    EXPECT_NE(v400.ResultInputs, v410.ResultInputs);
    v400.ResultInputs = RunInputValues(v400);
    EXPECT_TRUE(v400 == v410);
}

// A case written in the current format gets a 6.0 header line: mid(3) drops only the "610" and
// keeps the CR LF, so the first line reads as the 6.0 header text.
TEST(LegacyReaders, SixOhFilesAreReadAsTheCurrentFormat)
{
    ModelState saved = PreviousCase();
    qint16 dataType = 0;
    ASSERT_TRUE(ReadLegacyFixture("v410_sim.pmsd", saved, dataType).ok);
    QByteArray bytes;
    ASSERT_TRUE(BuildModelFile(saved, true, bytes).ok);
    ASSERT_TRUE(bytes.startsWith("610\r\n"));
    const QByteArray v600 = "PERM-SIM(R) 6.0" + bytes.mid(3);

    ModelState s = PreviousCase();
    ASSERT_TRUE(ReadBytes(s, v600, dataType).ok);
    EXPECT_EQ(s.FileVersionCode, 600);
    EXPECT_EQ(s.FileVersionText, QStringLiteral("PERM-SIM(R) 6.0"));
    // The data type comes back through the out parameter, so it is put into s before s is compared
    // with saved.
    s.DataType = dataType;
    ExpectSameCase(saved, s);
}

// A header-only read takes the case parameters but no results or run grid. Each row checks one
// field that is read and one that keeps the empty or default value.
TEST(LegacyReaders, HeaderOnlyReadsStopAfterTheHeader)
{
    struct HeaderRow {
        const char* file;
        Check check;
    };
    const HeaderRow rows[] = {
        {"v52_sim.pmsd",
         [](const ModelState& s) {
             EXPECT_DOUBLE_EQ(s.Schedule.RemoveTime[1], 32);  // parameters are read
             EXPECT_EQ(s.LastTimeIndex, 0);                   // results emptied
             // 20, not the 2 that a full read of this file gives, because the run grid comes after
             // the header.
             EXPECT_EQ(s.MeshCount, 20);                      // run grid not read
             // 1, where the full read of this fixture gives 0.
             EXPECT_EQ(s.AmountUnit, 1);
         }},
        {"v410_sim.pmsd",
         [](const ModelState& s) {
             EXPECT_EQ(s.ModelChoice.ModelType, 4);
             EXPECT_EQ(s.ModelChoice.Pharmacodynamics, 1);
             EXPECT_DOUBLE_EQ(s.FormulationParams.Thickness, 0.005);  // S5 not read: default
         }},
        {"v300_sim.pmsd",
         [](const ModelState& s) {
             EXPECT_EQ(s.CaseComment, QStringLiteral("Three-oh, with a comma"));
             EXPECT_DOUBLE_EQ(s.SkinParams.Dsc, 5e-11);
         }},
        {"v51_data_invitro.pmdt",
         [](const ModelState& s) {
             EXPECT_EQ(s.CaseMode, 1);
             // No replicate columns, because the observed data lie past the header.
             EXPECT_EQ(s.RepColumns, 0);  // no observed data
         }},
        {"v0_keyword_sim.pmsd",
         [](const ModelState& s) {
             EXPECT_EQ(s.CaseComment, QStringLiteral("Oldest keyword case"));
             EXPECT_EQ(s.ModelChoice.Metabolism, 1);
             EXPECT_DOUBLE_EQ(s.Schedule.LegacyCalcLength, 48);
         }},
    };
    for (const HeaderRow& row : rows) {
        SCOPED_TRACE(row.file);
        ModelState s = PreviousCase();
        qint16 dataType = 0;
        const FileResult read = ReadLegacyFixture(row.file, s, dataType, true);
        EXPECT_TRUE(read.ok) << read.message.toStdString();
        // The case count belongs to the program, so even a header-only read keeps the previous
        // case's 2.
        EXPECT_EQ(s.CaseCount, 2);
        row.check(s);
    }
}

}  // namespace

namespace {

// A run of one output time is stored as no results, so the case is held that way too.
TEST(LegacyReaders, OneOutputTimeHoldsNoResults)
{
    const QList<QByteArray> full = LegacyFixture("v200_sim.pmsd").split('\n');
    QList<QByteArray> lines = full.mid(0, 78);       // through the first time-course row
    lines[76] = "1";                                 // one output time
    for (const int pass : {79, 80, 83, 84, 87, 88})  // each drug's layers at that time
        lines.append(full[pass]);
    // The empty piece makes the join end with a newline, so the last appended line is complete.
    lines.append(QByteArray());
    ModelState s = PreviousCase();
    qint16 dataType = 0;
    const QByteArray bytes = lines.join('\n');
    const FileResult read =
        ReadModelBytes(s, std::string_view(bytes.constData(), std::size_t(bytes.size())), dataType, false);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    // One output time reads as no results: the last index is 0, a single zero amount is held and
    // the maxima are 0. The depth worked out from the header is still 0.011.
    EXPECT_EQ(s.LastTimeIndex, 0);
    ExpectVector(s.AmountA, {0});
    EXPECT_EQ(s.ResultMaxima.SkinConcA, 0);
    EXPECT_DOUBLE_EQ(s.SkinParams.SubcutDepth, 0.011);
}

}  // namespace

namespace {

// The blocks that end a 5.x data file are read by their items, whatever the line breaks, as the
// current layout's are: the transdermal coefficients, areas, deconvolution count and rows, the Cs
// time course, and the coefficients and model parameters of a compartment fit, each laid out
// otherwise than the writer of 5.x laid it out, and followed by an end-of-file mark, read to the
// values the fixtures hold.
TEST(LegacyReaders, TheBlocksThatEndADataFileAreReadByTheirItems)
{
    // In the 5.1 transdermal fixture the deconvolution row is padded to the two entries that a
    // count of 1 gives, with zeros after its one stored row.
    const Check transdermal51 = [](const ModelState& s) {
        ExpectVector({s.FitCoef.begin(), s.FitCoef.begin() + 8}, {1, 2, 3, 4, 5, 6, 7, 8});
        ExpectVector(s.CumAucA, {0, 4});
        EXPECT_EQ(s.DataCount2, 1);
        ExpectVector(s.DataTime2, {0.5, 0});
        ExpectVector(s.BloodConcB, {1, 0});
        ExpectVector(s.BloodConcC, {2, 0});
        ExpectVector(s.AmountA, {50, 0});
    };
    const Check transdermal50 = [](const ModelState& s) { ExpectVector(s.CumAucA, {0, 4}); };
    const Check course = [](const ModelState& s) {
        EXPECT_EQ(s.CsCourseCount, 1);
        ExpectVector(s.CsCourseTime, {0, 1});
        ExpectVector(s.AmountC, {1, 0.9});
    };
    const Check fit52 = [](const ModelState& s) {
        // Both blocks hold nine values each, and begin() to end() covers the whole array.
        ExpectVector({s.FitCoef.begin(), s.FitCoef.end()}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        ExpectVector({s.PkModelParam.begin(), s.PkModelParam.end()}, {11, 12, 13, 14, 15, 16, 17, 18, 19});
        EXPECT_DOUBLE_EQ(s.BloodConcC[0], 10);
        EXPECT_DOUBLE_EQ(s.DataError2[0], 0);
        EXPECT_DOUBLE_EQ(s.DataTime2[50], 5);
        EXPECT_DOUBLE_EQ(s.ResultMaxima.PkFit, 11);
        EXPECT_EQ(s.FitErrorFlag, 1);
    };
    // Lines `first` to `last` (from 1) of a fixture joined into one line by commas.
    const auto joined = [](const char* file, int first, int last, const QByteArray& tail = {}) {
        QList<QByteArray> lines = LegacyFixture(file).split('\n');
        lines[first - 1] = lines.mid(first - 1, last - first + 1).join(',');
        // remove takes a 0-based index, so index first is the line just after the merged one, and
        // last - first lines go.
        lines.remove(first, last - first);
        return lines.join('\n') + tail;
    };
    // The text may contain a newline, which splits one line of the fixture into two, as the
    // coefficient and row variants below do.
    const auto replaced = [](const char* file, int line, const QByteArray& text) {
        QList<QByteArray> lines = LegacyFixture(file).split('\n');
        lines[line - 1] = text;
        return lines.join('\n');
    };
    struct Variant {
        const char* what;
        QByteArray bytes;
        Check check;
    };
    // Every variant keeps the same items in the same order and changes only the line breaks or
    // adds an end mark after them, so each must read to the same values as the fixture as written.
    const Variant variants[] = {
        {"5.1 transdermal as written", LegacyFixture("v51_data_pk.pmdt"), transdermal51},
        {"5.1 coefficients over two lines", replaced("v51_data_pk.pmdt", 11, "1,2,3,4\n5,6,7,8"), transdermal51},
        {"5.1 areas on one line", joined("v51_data_pk.pmdt", 12, 13), transdermal51},
        {"5.1 count and row on one line", joined("v51_data_pk.pmdt", 14, 15), transdermal51},
        {"5.1 row over two lines", replaced("v51_data_pk.pmdt", 15, "0.5,1\n2,50"), transdermal51},
        {"5.1 coefficients to the row on one line", joined("v51_data_pk.pmdt", 11, 15), transdermal51},
        {"5.1 transdermal, a ^Z after the row", LegacyFixture("v51_data_pk.pmdt") + "\x1a", transdermal51},
        {"5.0 areas on one line, NUL bytes after them", joined("v50_data_pk.pmdt", 11, 12, QByteArray(8, '\0')),
         transdermal50},
        {"5.1 Cs count and rows on one line", joined("v51_data_invitro.pmdt", 23, 25), course},
        {"5.1 Cs rows, a ^Z after them", LegacyFixture("v51_data_invitro.pmdt") + "\x1a", course},
        {"5.2 compartment fit as written", LegacyFixture("v52_data_pkfit.pmdt"), fit52},
        {"5.2 coefficients on one line", joined("v52_data_pkfit.pmdt", 11, 19), fit52},
        {"5.2 coefficients and parameters on one line", joined("v52_data_pkfit.pmdt", 11, 28), fit52},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        ModelState s = PreviousCase();
        qint16 dataType = 0;
        const FileResult read =
            ReadModelBytes(s, std::string_view(v.bytes.constData(), std::size_t(v.bytes.size())), dataType, false);
        EXPECT_TRUE(read.ok) << read.message.toStdString();
        // The checks run only after a successful read, because a refused read leaves the previous
        // case, whose values would only add failures.
        if (read.ok)
            v.check(s);
    }
}

}  // namespace
