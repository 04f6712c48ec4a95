#include "defaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Row {
    const char* name;
    double actual;
    double expected;
};

void ExpectRows(std::initializer_list<Row> rows)
{
    for (const Row& r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.name;
}

ModelState Defaulted(const PrinterPage& printer = {})
{
    ModelState s;
    SetModelDefaults(s, printer);
    return s;
}

} // namespace

TEST(ResetCaseState, SetsBookkeepingAndClearsTheModelChoice)
{
    ModelState s;
    s.CurrentCase = 7;
    s.CaseCount = 4;
    s.CaseSerial = 9;
    s.DataType = 3;
    s.CaseMode = 1;
    s.LayoutRevision = 0;
    s.DataCategory = 2;
    s.ModelChoice = {5, 2, 1, 1, 1, 1, 1};
    s.PrintGraphMode = 1;
    s.CaseComment = "kept";
    ResetCaseState(s);
    ExpectRows({{"CurrentCase", double(s.CurrentCase), 1},
                {"CaseCount", double(s.CaseCount), 0},
                {"CaseSerial", double(s.CaseSerial), 0},
                {"DataType", double(s.DataType), 0},
                {"CaseMode", double(s.CaseMode), 0},
                {"LayoutRevision", double(s.LayoutRevision), 3},
                {"DataCategory", double(s.DataCategory), 0},
                {"PrintGraphMode", double(s.PrintGraphMode), 0}});
    EXPECT_EQ(s.ModelChoice, ModelChoiceRecord{});
    EXPECT_EQ(s.CaseComment, "kept");
}

TEST(SetModelDefaults, ScheduleFormulationAndSkin)
{
    const ModelState s = Defaulted();
    EXPECT_EQ(s.CaseComment, "PERM-SIM(R) Version 6.1");
    ExpectRows({{"Schedule.CalcLength", s.Schedule.CalcLength, 48},
                {"Schedule.LegacyCalcLength", s.Schedule.LegacyCalcLength, 48},
                {"Schedule.UniformDuration", s.Schedule.UniformDuration, 24},
                {"Schedule.UniformSize", s.Schedule.UniformSize, 20},
                {"Schedule.TimeUnit", double(s.Schedule.TimeUnit), 0},
                {"Schedule.DoseCount", double(s.Schedule.DoseCount), 1},
                {"FormulationParams.Thickness", s.FormulationParams.Thickness, 0.005},
                {"FormulationParams.Diffusivity", s.FormulationParams.Diffusivity, 1e-10},
                {"FormulationParams.InitialConc", s.FormulationParams.InitialConc, 10000},
                {"FormulationParams.InitialConcUnit", double(s.FormulationParams.InitialConcUnit), 2},
                {"FormulationParams.Solubility", s.FormulationParams.Solubility, 10000},
                {"FormulationParams.SolubilityUnit", double(s.FormulationParams.SolubilityUnit), 2},
                {"FormulationParams.LoadingRatio", s.FormulationParams.LoadingRatio, 2},
                {"FormulationParams.Partition", s.FormulationParams.Partition, 1},
                {"FormulationParams.VehicleVolume", s.FormulationParams.VehicleVolume, 0.01},
                {"SkinParams.Condition", double(s.SkinParams.Condition), 0},
                {"SkinParams.Thickness1", s.SkinParams.Thickness1, 0.002},
                {"SkinParams.DermalDepth", s.SkinParams.DermalDepth, 0.02},
                {"SkinParams.SubcutDepth", s.SkinParams.SubcutDepth, 0.02},
                {"SkinParams.AbsorptionRate", s.SkinParams.AbsorptionRate, 0.01},
                {"SkinParams.Dsc", s.SkinParams.Dsc, 5e-11},
                {"SkinParams.Dvs", s.SkinParams.Dvs, 5e-8},
                {"SkinParams.Ksc", s.SkinParams.Ksc, 5},
                {"SkinParams.SurfaceConc", s.SkinParams.SurfaceConc, 10000},
                {"SkinParams.SurfaceConcUnit", double(s.SkinParams.SurfaceConcUnit), 2},
                {"SkinParams.SurfaceConcStepIndex", double(s.SkinParams.SurfaceConcStepIndex), 2},
                {"SkinParams.SurfaceConcStep", s.SkinParams.SurfaceConcStep, 30},
                {"SkinParams.SurfaceConcCount", double(s.SkinParams.SurfaceConcCount), 48},
                {"SkinParams.InitialSkinConcUnit", double(s.SkinParams.InitialSkinConcUnit), 2},
                {"EstimationData.ThicknessSC", s.EstimationData.ThicknessSC, 0.001},
                {"EstimationData.ThicknessWhole", s.EstimationData.ThicknessWhole, 0.04},
                {"EstimationData.Cs", s.EstimationData.Cs, 0}});

    ASSERT_EQ(s.Schedule.ApplyTime.size(), 1u);
    ASSERT_EQ(s.Schedule.RemoveTime.size(), 1u);
    ASSERT_EQ(s.Schedule.Size.size(), 1u);
    EXPECT_EQ(s.Schedule.ApplyTime[0], 0);
    EXPECT_EQ(s.Schedule.RemoveTime[0], 24);
    EXPECT_EQ(s.Schedule.Size[0], 20);

    ASSERT_EQ(s.SkinParams.SurfaceConcRatio.size(), 49u);
    for (double ratio : s.SkinParams.SurfaceConcRatio)
        EXPECT_EQ(ratio, 1.0);
}

TEST(SetModelDefaults, PharmacokineticsIontophoresisPdAnalysisAndUnits)
{
    const ModelState s = Defaulted();
    ExpectRows({{"PkParams.V1", s.PkParams.V1, 100000},
                {"PkParams.V2", s.PkParams.V2, 0},
                {"PkParams.K10", s.PkParams.K10, 2e-5},
                {"PkParams.K31", s.PkParams.K31, 0},
                {"PkParams.VolumeUnit", double(s.PkParams.VolumeUnit), 1},
                {"PkParams.RateUnit", double(s.PkParams.RateUnit), 2},
                {"MetabolismParams.MaxActivityDepth", s.MetabolismParams.MaxActivityDepth, 0.01},
                {"IontoParams.Time[0]", s.IontoParams.Time[0], 0},
                {"IontoParams.Time[1]", s.IontoParams.Time[1], 4},
                {"IontoParams.Time[2]", s.IontoParams.Time[2], 24},
                {"IontoParams.Potential", s.IontoParams.Potential, 1},
                {"IontoParams.Charge", s.IontoParams.Charge, 1},
                {"PdParams.PkPdModel", double(s.PdParams.PkPdModel), 1},
                {"PdParams.Equation", double(s.PdParams.Equation), 2},
                {"PdParams.Slope", s.PdParams.Slope, 1},
                {"PdParams.EC50", s.PdParams.EC50, 50},
                {"PdParams.Emax", s.PdParams.Emax, 100},
                {"PdParams.Hill", s.PdParams.Hill, 1},
                {"RegPoints", double(s.RegPoints), 1},
                {"RegPoints2", double(s.RegPoints2), 1},
                {"MatrixThickness", s.MatrixThickness, 0.005},
                {"MatrixLoading", s.MatrixLoading, 100},
                {"PkDose", s.PkDose, 1000},
                {"PkInfusionTime", s.PkInfusionTime, 1},
                {"PkBioavailability", s.PkBioavailability, 100},
                {"PkCompartments", double(s.PkCompartments), 1},
                {"FickApplicationTime", s.FickApplicationTime, 1},
                {"FickVehicleConc", s.FickVehicleConc, 10000},
                {"AmountUnit", double(s.AmountUnit), 1},
                {"BloodConcUnit", double(s.BloodConcUnit), 1},
                {"DepthUnit", double(s.DepthUnit), 0},
                {"SkinConcUnit", double(s.SkinConcUnit), 2}});
    EXPECT_EQ(s.EffectUnitText, "%");
}

TEST(SetModelDefaults, EveryMetabolitePairEqualsDrugA)
{
    const ModelState s = Defaulted();
    const MetaboliteParamsRecord& m = s.MetaboliteParams;
    const struct {
        const char* name;
        DrugPair pair;
        double drugA;
    } rows[] = {
        {"Dsc", m.Dsc, s.SkinParams.Dsc},
        {"Dvs", m.Dvs, s.SkinParams.Dvs},
        {"Ksc", m.Ksc, s.SkinParams.Ksc},
        {"LangmuirPsc", m.LangmuirPsc, s.BindingParams.LangmuirPsc},
        {"LangmuirQsc", m.LangmuirQsc, s.BindingParams.LangmuirQsc},
        {"LangmuirPvs", m.LangmuirPvs, s.BindingParams.LangmuirPvs},
        {"LangmuirQvs", m.LangmuirQvs, s.BindingParams.LangmuirQvs},
        {"FreundlichKsc", m.FreundlichKsc, s.BindingParams.FreundlichKsc},
        {"FreundlichExpSc", m.FreundlichExpSc, s.BindingParams.FreundlichExpSc},
        {"FreundlichKvs", m.FreundlichKvs, s.BindingParams.FreundlichKvs},
        {"FreundlichExpVs", m.FreundlichExpVs, s.BindingParams.FreundlichExpVs},
        {"V1", m.V1, 100000},
        {"V2", m.V2, s.PkParams.V2},
        {"V3", m.V3, s.PkParams.V3},
        {"K10", m.K10, 2e-5},
        {"K12", m.K12, s.PkParams.K12},
        {"K21", m.K21, s.PkParams.K21},
        {"K13", m.K13, s.PkParams.K13},
        {"K31", m.K31, s.PkParams.K31},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.pair[0], r.drugA) << r.name << " of drug B";
        EXPECT_EQ(r.pair[1], r.drugA) << r.name << " of drug C";
    }
    EXPECT_EQ(m.VolumeUnit, 1);
    EXPECT_EQ(m.RateUnit, 2);
    EXPECT_EQ(m.Dsc[0], 5e-11);
}

TEST(SetModelDefaults, ResetReplacesCaseValuesAndKeepsWhatItDoesNotOwn)
{
    ModelState s;
    s.Schedule.DoseCount = 3;
    s.Schedule.ApplyTime = {0, 24, 48};
    s.Schedule.RemoveTime = {12, 36, 60};
    s.Schedule.Size = {10, 10, 10};
    s.SkinParams.SurfaceConcRatio.assign(7, 0.5);
    s.BindingParams.Scheme = 1;
    s.BindingParams.FreundlichKsc = 3;
    s.MetaboliteParams.BindingScheme = {1, 1};
    s.FitCoef.fill(9);
    s.CaseErrorType = 1;
    s.MatrixDiffusivity = 4e-9;
    s.RegSlope = {1.5, 2.5};
    s.FitSS = 0.25;

    SetModelDefaults(s, {});

    EXPECT_EQ(s.Schedule.ApplyTime, std::vector<double>{0});
    EXPECT_EQ(s.Schedule.RemoveTime, std::vector<double>{24});
    EXPECT_EQ(s.Schedule.Size, std::vector<double>{20});
    EXPECT_EQ(s.SkinParams.SurfaceConcRatio, std::vector<double>(49, 1.0));
    EXPECT_EQ(s.BindingParams, BindingParamsRecord{});
    EXPECT_EQ(s.MetaboliteParams.FreundlichKsc, (DrugPair{0, 0}));
    EXPECT_EQ(s.MetaboliteParams.BindingScheme, (std::array<qint16, 2>{1, 1}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.FitCoef[i], 0) << i;
    EXPECT_EQ(s.FitCoef[8], 9);
    EXPECT_EQ(s.CaseErrorType, 1);
    EXPECT_EQ(s.MatrixDiffusivity, 4e-9);
    EXPECT_EQ(s.RegSlope, (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(s.FitSS, 0.25);
}

TEST(SetModelDefaults, GraphPageLayoutWithoutPrinterIsA4Portrait)
{
    const ModelState s = Defaulted();
    // 56.7 twips per mm on a 210 x 297 mm page; a 120 x 90 mm plot box in the middle.
    for (int kind = 0; kind < kGraphKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const GraphPageLayout& p = s.GraphLayout[kind];
        EXPECT_EQ(p.PaperSize, 9);
        EXPECT_EQ(p.Orientation, 1);
        EXPECT_FLOAT_EQ(p.GraphHeight, 5103.0f);
        EXPECT_FLOAT_EQ(p.GraphWidth, 6804.0f);
        EXPECT_FLOAT_EQ(p.GraphLeft, 2551.5f);
        EXPECT_FLOAT_EQ(p.GraphTop, 5868.45f);
        EXPECT_FLOAT_EQ(p.TitleLeft, 2551.5f);
        EXPECT_FLOAT_EQ(p.TitleTop, 5868.45f + 5103.0f + 283.5f);
        EXPECT_FLOAT_EQ(p.LegendLeft, 2551.5f + 6804.0f - 1701.0f);
        EXPECT_FLOAT_EQ(p.LegendTop, 2551.5f + 5868.45f);
        EXPECT_FLOAT_EQ(p.NoteLeft, 2551.5f);
        EXPECT_FLOAT_EQ(p.NoteTop, 5868.45f + 5103.0f + 283.5f + 850.5f);
    }
}

TEST(SetModelDefaults, GraphPaperFollowsThePrinterAndReplacesZeros)
{
    const struct {
        PrinterPage printer;
        qint16 paper;
        qint16 orientation;
    } rows[] = {
        {{8, 2}, 8, 2},   // A3 landscape as the printer has it
        {{0, 2}, 9, 2},   // no paper reported: A4
        {{5, 0}, 5, 1},   // no orientation reported: portrait
        {{1, 1}, 1, 1},
    };
    for (const auto& r : rows) {
        const ModelState s = Defaulted(r.printer);
        for (int kind = 0; kind < kGraphKindCount; ++kind) {
            EXPECT_EQ(s.GraphLayout[kind].PaperSize, r.paper) << kind;
            EXPECT_EQ(s.GraphLayout[kind].Orientation, r.orientation) << kind;
        }
    }
}

TEST(SetModelDefaults, GraphTextsFontsAxesAndVisibility)
{
    const ModelState s = Defaulted();
    const struct {
        const char* title;
        const char* xLabel;
        const char* yLabel;
        qint16 xNumberStyle;
        qint16 legendVisible;
        qint16 noteVisible;
    } kinds[kGraphKindCount] = {
        {"Cumulative Amount of Drug Permeated/Released", "Time [h]", "Cumulative Amount", 1, 1, 1},
        {"Blood Concentration Following Transdermal/IV/Oral Administration", "Time [h]",
         "Blood Concentration", 1, 1, 1},
        {"Drug Distribution Profile in Skin", "Time [h]", "Drug Concentration", 1, 0, 0},
        {"Pharmacodynamic Profile", "Time [h]", "Pharmacologic Effect", 1, 1, 0},
        {"Drug Distribution Profile in Skin", "Depth", "Drug Concentration", 2, 1, 1},
    };
    for (int i = 0; i < kGraphKindCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.GraphTitle[i].Text[0], kinds[i].title);
        EXPECT_EQ(s.GraphXLabel[i].Text[0], kinds[i].xLabel);
        EXPECT_EQ(s.GraphYLabel[i].Text[0], kinds[i].yLabel);
        EXPECT_EQ(s.GraphXAxis[i].NumberStyle, kinds[i].xNumberStyle);
        EXPECT_EQ(s.GraphYAxis[i].NumberStyle, 2);
        EXPECT_EQ(s.GraphXAxis[i].Decimals, 2);
        EXPECT_EQ(s.GraphYAxis[i].LineWidth, 1);
        EXPECT_EQ(s.GraphLegend[i].Visible, kinds[i].legendVisible);
        EXPECT_EQ(s.GraphLegend[i].LineStyle, 1);
        EXPECT_EQ(s.GraphNote[i].Visible, kinds[i].noteVisible);
        EXPECT_EQ(s.GraphNote[i].LineStyle, 0);
        EXPECT_EQ(s.GraphTitle[i].FontName, "Tahoma");
        EXPECT_EQ(s.GraphTitle[i].FontSize, 10);
        EXPECT_EQ(s.GraphTitle[i].FontBold, -1);
        EXPECT_EQ(s.GraphXLabel[i].FontSize, 9);
        EXPECT_EQ(s.GraphYLabel[i].FontBold, -1);
        EXPECT_EQ(s.GraphXAxis[i].FontBold, 0);
        EXPECT_EQ(s.GraphLegend[i].FontBold, 0);
        EXPECT_EQ(s.GraphLayoutPass[i], 0);
    }
    EXPECT_EQ(s.GraphXLabel[3].Text[1], "Blood Concentration");
    EXPECT_EQ(s.GraphXLabel[3].Text[2], "Effect Site Concentration");
    EXPECT_EQ(s.GraphYLabel[3].Text[1], "Effect Site Concentration");
    EXPECT_EQ(s.LayerLabel.Text[0], "TTS");
    EXPECT_EQ(s.LayerLabel.Text[1], "S.C.");
    EXPECT_EQ(s.LayerLabel.Text[2], "V.S.");
    EXPECT_EQ(s.LayerLabel.Text[3], "Skin");
    EXPECT_EQ(s.LayerAxis.LineWidth, 1);

    // Red in the low byte: magenta, blue, red.
    const qint32 colours[3] = {0xFF00FF, 0xFF0000, 0x0000FF};
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(s.SkinLineStyle[layer].LineColor, colours[layer]) << layer;
        EXPECT_EQ(s.SkinLineStyle[layer].LineColor2, colours[layer]) << layer;
        EXPECT_EQ(s.SkinLineStyle[layer].LineStyle2, 1) << layer;
        EXPECT_EQ(s.SkinLineStyle[layer].LineWidth2, 1) << layer;
    }
}

TEST(ApplyCalcOptions, EveryIntervalAndMeshChoice)
{
    const struct {
        qint16 index;
        double interval;  // s
        qint16 mesh;
    } rows[] = {{0, 3600, 10}, {1, 1800, 20}, {2, 900, 40}, {3, 600, 50}, {4, 300, 10}, {5, 60, 10}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        ModelState s;
        s.CalcOptions.IntervalIndex = r.index;
        s.CalcOptions.MeshIndex = r.index;
        ApplyCalcOptions(s);
        EXPECT_EQ(s.OutputInterval, r.interval);
        EXPECT_EQ(s.MeshCount, r.mesh);  // mesh choices 4 and 5 do not exist: choice 0
    }
}

TEST(ApplyCalcOptions, OutOfRangeIndexesBecomeTheFirstChoiceNeverZero)
{
    const struct {
        qint16 interval;
        qint16 mesh;
    } rows[] = {{6, 4}, {-1, -1}, {100, 100}, {-32768, 32767}};
    for (const auto& r : rows) {
        // Whether or not an earlier call set the run settings, none may stay 0.
        for (double previous : {0.0, 600.0}) {
            SCOPED_TRACE(testing::Message() << r.interval << "/" << r.mesh << " after " << previous);
            ModelState s;
            s.OutputInterval = previous;
            s.MeshCount = previous == 0 ? 0 : 40;
            s.CalcOptions.IntervalIndex = r.interval;
            s.CalcOptions.MeshIndex = r.mesh;
            ApplyCalcOptions(s);
            EXPECT_EQ(s.OutputInterval, 3600);
            EXPECT_EQ(s.MeshCount, 10);
            EXPECT_EQ(s.CalcOptions.IntervalIndex, 0);
            EXPECT_EQ(s.CalcOptions.MeshIndex, 0);
        }
    }
}

TEST(ApplyCalcOptions, CopiesTheOptionsIntoTheCase)
{
    const struct {
        CalcOptionsRecord options;
        qint16 error, release, pk, distribution, fick;
    } rows[] = {
        {{0, 0, 1, 2, 1, 0, 1}, 1, 2, 1, 0, 1},
        {{0, 0, 0, 0, 2, 2, 0}, 0, 0, 2, 2, 0},
        // Codes outside their choices, from a hand-edited settings file: choice 0.
        {{0, 0, 2, 3, -1, 7, 5}, 0, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        ModelState s;
        s.CalcOptions = r.options;
        ApplyCalcOptions(s);
        EXPECT_EQ(s.CaseErrorType, r.error);
        EXPECT_EQ(s.CaseWeightRelease, r.release);
        EXPECT_EQ(s.CaseWeightPk, r.pk);
        EXPECT_EQ(s.CaseWeightDistribution, r.distribution);
        EXPECT_EQ(s.CaseFickTerms, r.fick);
        EXPECT_EQ(s.CalcOptions.ErrorType, r.error);
        EXPECT_EQ(s.CalcOptions.WeightDistribution, r.distribution);
    }
}

TEST(ClearResultArrays, LeavesOneElementAndSizesProfilesByMesh)
{
    ModelState s;
    s.MeshCount = 20;
    s.RepColumns = 4;
    s.RepColumns2 = 2;
    s.TimePoints.assign(49, 1.0);
    s.AmountA.assign(49, 2.0);
    s.CumAucC.assign(49, 3.0);
    s.SkinProfileB.Resize(23, 49);
    s.SkinProfileB(4, 4) = 8;
    s.LastTimeIndex = 48;
    s.DataCount2 = 5;
    s.CsCourseCount = 3;
    s.RepCount = 6;
    s.RepCount2 = 6;
    s.TmaxValues = {1, 2, 3, 4};
    s.ResultMaxima.Time = 48;
    s.ResultMaxima.ViableConcC = 5;
    s.ResultMaxima.EffectSiteConc = 6;
    s.ResultMaxima.PdTime = 7;
    s.RegSlope = {1.0};
    s.FitAIC = -3;
    s.AmountUnit = 2;

    ClearResultArrays(s);

    for (const std::vector<double>* v :
         {&s.TimePoints, &s.DataTime2, &s.CsCourseTime, &s.RepTime, &s.RepTime2, &s.AmountA, &s.AmountB,
          &s.AmountC, &s.BloodConcA, &s.BloodConcB, &s.BloodConcC, &s.EffectSiteConc, &s.EffectValues,
          &s.DataError, &s.DataError2, &s.CumAucA, &s.CumAucB, &s.CumAucC})
        EXPECT_EQ(*v, std::vector<double>{0.0});
    for (const Array2D<double>* p : {&s.FormulationProfileA, &s.SkinProfileA, &s.SkinProfileB, &s.SkinProfileC,
                                     &s.ViableProfileA, &s.ViableProfileB, &s.ViableProfileC}) {
        EXPECT_EQ(p->Extent0(), 23u);  // nodes 0..22
        EXPECT_EQ(p->Extent1(), 1u);
    }
    EXPECT_EQ(s.SkinProfileB(4, 0), 0);
    EXPECT_EQ(s.RepValue.Extent0(), 1u);
    EXPECT_EQ(s.RepValue.Extent1(), 5u);
    EXPECT_EQ(s.RepValue2.Extent1(), 3u);
    ExpectRows({{"LastTimeIndex", double(s.LastTimeIndex), 0},
                {"DataCount2", double(s.DataCount2), 0},
                {"CsCourseCount", double(s.CsCourseCount), 0},
                {"RepCount", double(s.RepCount), 0},
                {"RepCount2", double(s.RepCount2), 0},
                {"ResultMaxima.Time", s.ResultMaxima.Time, 0},
                {"ResultMaxima.ViableConcC", s.ResultMaxima.ViableConcC, 0},
                {"ResultMaxima.EffectSiteConc", s.ResultMaxima.EffectSiteConc, 6},
                {"ResultMaxima.PdTime", s.ResultMaxima.PdTime, 7},
                {"FitAIC", s.FitAIC, -3},
                {"AmountUnit", double(s.AmountUnit), 2}});
    EXPECT_EQ(s.TmaxValues, (std::array<double, 4>{}));
    EXPECT_EQ(s.RegSlope, std::vector<double>{1.0});
}

TEST(ClearResultArrays, BeforeTheFirstMeshCountProfilesHaveThreeNodes)
{
    ModelState s;
    ClearResultArrays(s);
    EXPECT_EQ(s.SkinProfileA.Extent0(), 3u);
    EXPECT_EQ(s.RepValue.Extent1(), 1u);
}
