/*
 * Unit tests for the functions that put a model case into its starting state: ResetCaseState,
 * SetModelDefaults, ApplyCalcOptions and ClearResultArrays. Most tests first fill a ModelState
 * with a recognisable junk value, run one function, and then check each field. A field the
 * function assigns must hold its default, and a field it does not own must still hold the junk.
 * This separates what each function owns from what belongs to the graph settings file, the fits,
 * the results or start-up. SetModelDefaults takes a PrinterPage as well as the state, and the
 * graph page layout and paper settings come from that printer page.
 */
#include "defaults.h"

#include <gtest/gtest.h>

#include <iterator>
#include <variant>

namespace {

// A value no default takes, written into a field before the defaults run.
constexpr qint16 kJunk = 77;

// One named check for ExpectRows. Both values are doubles, so integer fields are converted before
// they are compared.
struct Row {
    const char* name;
    double actual;
    double expected;
};

// Checks every row with EXPECT_EQ, an exact comparison, so a wrong value in one row does not hide
// the rows after it. Each failure is labelled with the row's name.
void ExpectRows(std::initializer_list<Row> rows)
{
    for (const Row& r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.name;
}

// Builds a default-constructed state and runs SetModelDefaults on it. The empty printer page is
// the default argument, so tests that do not care about the printer can call Defaulted() with
// nothing.
ModelState Defaulted(const PrinterPage& printer = {})
{
    ModelState s;
    SetModelDefaults(s, printer);
    return s;
}

}  // namespace

// ResetCaseState sets the case counters and the layout revision, and resets the model choice, but
// it leaves the case comment alone.
TEST(ResetCaseState, SetsBookkeepingAndClearsTheModelChoice)
{
    ModelState s;
    // Every field below starts at a value that differs from what the reset should give, so an
    // unchanged field fails its check.
    s.CurrentCase = 7;
    s.CaseCount = 4;
    s.CaseSerial = 9;
    s.DataType = 3;
    s.CaseMode = 1;
    s.LayoutRevision = 0;
    s.DataCategory = 2;
    // Every one of the seven choice fields starts nonzero, so comparing against a
    // default-constructed ModelChoiceRecord catches any field the reset did not clear.
    s.ModelChoice = {5, 2, 1, 1, 1, 1, 1};
    s.PrintGraphMode = 1;
    // The comment is not one of the reset fields, so it must come out unchanged.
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
    // The record comparison covers all seven fields at once, whatever their names.
    EXPECT_EQ(s.ModelChoice, ModelChoiceRecord{});
    EXPECT_EQ(s.CaseComment, "kept");
}

// Every scalar that SetModelDefaults assigns, with its value, and the neighbours it must leave
// alone. The state starts with a junk value in every listed field, so an assignment that is
// missing shows even where the default is 0.
TEST(SetModelDefaults, EveryFieldFromAJunkState)
{
    // One state is shared by the whole table, because each row holds a pointer into it.
    ModelState s;
    using Field = std::variant<double*, qint16*>;
    // The variant lets one table hold pointers to both double and qint16 fields. std::visit then
    // writes to each field and reads it back through the right type.
    const struct {
        const char* name;
        Field field;
        double expected;  // kJunk: not assigned
    } rows[] = {
        {"CurrentCase", &s.CurrentCase, 1},
        {"CaseCount", &s.CaseCount, 0},
        {"CaseSerial", &s.CaseSerial, 0},
        {"DataType", &s.DataType, 0},
        {"CaseMode", &s.CaseMode, 0},
        {"LayoutRevision", &s.LayoutRevision, 3},
        {"DataCategory", &s.DataCategory, 0},
        {"ModelChoice.ModelType", &s.ModelChoice.ModelType, 0},
        {"ModelChoice.Formulation", &s.ModelChoice.Formulation, 0},
        {"ModelChoice.SkinLayers", &s.ModelChoice.SkinLayers, 0},
        {"ModelChoice.Binding", &s.ModelChoice.Binding, 0},
        {"ModelChoice.Metabolism", &s.ModelChoice.Metabolism, 0},
        {"ModelChoice.Iontophoresis", &s.ModelChoice.Iontophoresis, 0},
        {"ModelChoice.Pharmacodynamics", &s.ModelChoice.Pharmacodynamics, 0},
        {"PrintGraphMode", &s.PrintGraphMode, 0},

        {"Schedule.CalcLength", &s.Schedule.CalcLength, 48},
        {"Schedule.LegacyCalcLength", &s.Schedule.LegacyCalcLength, 48},
        {"Schedule.UniformDuration", &s.Schedule.UniformDuration, 24},
        {"Schedule.TimeUnit", &s.Schedule.TimeUnit, 0},
        {"Schedule.UniformSize", &s.Schedule.UniformSize, 20},
        {"Schedule.DoseCount", &s.Schedule.DoseCount, 1},

        {"FormulationParams.Thickness", &s.FormulationParams.Thickness, 0.005},
        {"FormulationParams.ThicknessUnit", &s.FormulationParams.ThicknessUnit, 0},
        {"FormulationParams.Diffusivity", &s.FormulationParams.Diffusivity, 1e-10},
        {"FormulationParams.InitialConc", &s.FormulationParams.InitialConc, 10000},
        {"FormulationParams.InitialConcUnit", &s.FormulationParams.InitialConcUnit, 2},
        {"FormulationParams.Solubility", &s.FormulationParams.Solubility, 10000},
        {"FormulationParams.SolubilityUnit", &s.FormulationParams.SolubilityUnit, 2},
        {"FormulationParams.LoadingRatio", &s.FormulationParams.LoadingRatio, 2},
        {"FormulationParams.Partition", &s.FormulationParams.Partition, 1},
        {"FormulationParams.DissolutionControlled", &s.FormulationParams.DissolutionControlled, 0},
        {"FormulationParams.DissolutionRate", &s.FormulationParams.DissolutionRate, 0},
        {"FormulationParams.VehicleVolume", &s.FormulationParams.VehicleVolume, 0.01},

        {"SkinParams.Condition", &s.SkinParams.Condition, 0},
        {"SkinParams.Thickness1", &s.SkinParams.Thickness1, 0.002},
        {"SkinParams.Thickness1Unit", &s.SkinParams.Thickness1Unit, 0},
        {"SkinParams.DermalDepth", &s.SkinParams.DermalDepth, 0.02},
        {"SkinParams.DermalDepthUnit", &s.SkinParams.DermalDepthUnit, 0},
        {"SkinParams.Clearance", &s.SkinParams.Clearance, 0},
        {"SkinParams.SubcutDepth", &s.SkinParams.SubcutDepth, 0.05},
        {"SkinParams.SubcutDepthUnit", &s.SkinParams.SubcutDepthUnit, 0},
        {"SkinParams.AbsorptionRate", &s.SkinParams.AbsorptionRate, 0.01},
        {"SkinParams.Dsc", &s.SkinParams.Dsc, 5e-11},
        {"SkinParams.Dvs", &s.SkinParams.Dvs, 5e-8},
        {"SkinParams.Ksc", &s.SkinParams.Ksc, 5},
        {"SkinParams.SurfaceConc", &s.SkinParams.SurfaceConc, 10000},
        {"SkinParams.SurfaceConcUnit", &s.SkinParams.SurfaceConcUnit, 2},
        {"SkinParams.SurfaceConcVaries", &s.SkinParams.SurfaceConcVaries, 0},
        {"SkinParams.SurfaceConcStepIndex", &s.SkinParams.SurfaceConcStepIndex, 2},
        {"SkinParams.SurfaceConcStep", &s.SkinParams.SurfaceConcStep, 30},
        {"SkinParams.SurfaceConcCount", &s.SkinParams.SurfaceConcCount, 48},
        {"SkinParams.InitialSkinConc", &s.SkinParams.InitialSkinConc, 0},
        {"SkinParams.InitialSkinConcUnit", &s.SkinParams.InitialSkinConcUnit, 2},
        {"ParameterSource", &s.ParameterSource, 0},

        {"EstimationData.ThicknessSC", &s.EstimationData.ThicknessSC, 0.001},
        {"EstimationData.ThicknessWhole", &s.EstimationData.ThicknessWhole, 0.04},
        {"EstimationData.FluxIntact", &s.EstimationData.FluxIntact, 0},
        {"EstimationData.LagIntact", &s.EstimationData.LagIntact, 0},
        {"EstimationData.FluxStripped", &s.EstimationData.FluxStripped, 0},
        {"EstimationData.LagStripped", &s.EstimationData.LagStripped, 0},
        {"EstimationData.MolecularWeight", &s.EstimationData.MolecularWeight, 0},
        {"EstimationData.DiffusivityRatio", &s.EstimationData.DiffusivityRatio, 0},
        {"EstimationData.PartitionOW", &s.EstimationData.PartitionOW, 0},
        {"EstimationData.FluxForCs", &s.EstimationData.FluxForCs, 0},
        {"EstimationData.Dsc", &s.EstimationData.Dsc, 0},
        {"EstimationData.Dvs", &s.EstimationData.Dvs, 0},
        {"EstimationData.Kscvs", &s.EstimationData.Kscvs, 0},
        {"EstimationData.Cs", &s.EstimationData.Cs, 0},

        {"PkParams.V1", &s.PkParams.V1, 100000},
        {"PkParams.V2", &s.PkParams.V2, 0},
        {"PkParams.V3", &s.PkParams.V3, 0},
        {"PkParams.VolumeUnit", &s.PkParams.VolumeUnit, 1},
        {"PkParams.K10", &s.PkParams.K10, 2e-5},
        {"PkParams.K12", &s.PkParams.K12, 0},
        {"PkParams.K21", &s.PkParams.K21, 0},
        {"PkParams.K13", &s.PkParams.K13, 0},
        {"PkParams.K31", &s.PkParams.K31, 0},
        {"PkParams.RateUnit", &s.PkParams.RateUnit, 2},

        {"BindingParams.Scheme", &s.BindingParams.Scheme, 0},
        {"BindingParams.LangmuirPsc", &s.BindingParams.LangmuirPsc, 0},
        {"BindingParams.LangmuirQsc", &s.BindingParams.LangmuirQsc, 0},
        {"BindingParams.LangmuirPvs", &s.BindingParams.LangmuirPvs, 0},
        {"BindingParams.LangmuirQvs", &s.BindingParams.LangmuirQvs, 0},
        {"BindingParams.FreundlichKsc", &s.BindingParams.FreundlichKsc, 0},
        {"BindingParams.FreundlichExpSc", &s.BindingParams.FreundlichExpSc, 0},
        {"BindingParams.FreundlichKvs", &s.BindingParams.FreundlichKvs, 0},
        {"BindingParams.FreundlichExpVs", &s.BindingParams.FreundlichExpVs, 0},

        {"MetabolismParams.Kinetics", &s.MetabolismParams.Kinetics, 0},
        {"MetabolismParams.HasDrugC", &s.MetabolismParams.HasDrugC, 0},
        {"MetabolismParams.VmaxAB", &s.MetabolismParams.VmaxAB, 0},
        {"MetabolismParams.KmAB", &s.MetabolismParams.KmAB, 0},
        {"MetabolismParams.VmaxBC", &s.MetabolismParams.VmaxBC, 0},
        {"MetabolismParams.KmBC", &s.MetabolismParams.KmBC, 0},
        {"MetabolismParams.RateAB", &s.MetabolismParams.RateAB, 0},
        {"MetabolismParams.RateBC", &s.MetabolismParams.RateBC, 0},
        {"MetabolismParams.EnzymeDecay", &s.MetabolismParams.EnzymeDecay, 0},
        {"MetabolismParams.EnzymeDistribution", &s.MetabolismParams.EnzymeDistribution, 0},
        {"MetabolismParams.MaxActivityDepth", &s.MetabolismParams.MaxActivityDepth, 0.01},
        {"MetabolismParams.Inhibition", &s.MetabolismParams.Inhibition, 0},
        {"MetabolismParams.InhibitorConc", &s.MetabolismParams.InhibitorConc, 0},
        {"MetabolismParams.InhibitionConst", &s.MetabolismParams.InhibitionConst, 0},

        // Both metabolites start with drug A's defaults; their binding schemes are not assigned.
        {"MetaboliteParams.Dsc[0]", &s.MetaboliteParams.Dsc[0], 5e-11},
        {"MetaboliteParams.Dsc[1]", &s.MetaboliteParams.Dsc[1], 5e-11},
        {"MetaboliteParams.Dvs[0]", &s.MetaboliteParams.Dvs[0], 5e-8},
        {"MetaboliteParams.Dvs[1]", &s.MetaboliteParams.Dvs[1], 5e-8},
        {"MetaboliteParams.Ksc[0]", &s.MetaboliteParams.Ksc[0], 5},
        {"MetaboliteParams.Ksc[1]", &s.MetaboliteParams.Ksc[1], 5},
        {"MetaboliteParams.BindingScheme[0]", &s.MetaboliteParams.BindingScheme[0], kJunk},
        {"MetaboliteParams.BindingScheme[1]", &s.MetaboliteParams.BindingScheme[1], kJunk},
        {"MetaboliteParams.LangmuirPsc[0]", &s.MetaboliteParams.LangmuirPsc[0], 0},
        {"MetaboliteParams.LangmuirPsc[1]", &s.MetaboliteParams.LangmuirPsc[1], 0},
        {"MetaboliteParams.LangmuirQsc[0]", &s.MetaboliteParams.LangmuirQsc[0], 0},
        {"MetaboliteParams.LangmuirQsc[1]", &s.MetaboliteParams.LangmuirQsc[1], 0},
        {"MetaboliteParams.LangmuirPvs[0]", &s.MetaboliteParams.LangmuirPvs[0], 0},
        {"MetaboliteParams.LangmuirPvs[1]", &s.MetaboliteParams.LangmuirPvs[1], 0},
        {"MetaboliteParams.LangmuirQvs[0]", &s.MetaboliteParams.LangmuirQvs[0], 0},
        {"MetaboliteParams.LangmuirQvs[1]", &s.MetaboliteParams.LangmuirQvs[1], 0},
        {"MetaboliteParams.FreundlichKsc[0]", &s.MetaboliteParams.FreundlichKsc[0], 0},
        {"MetaboliteParams.FreundlichKsc[1]", &s.MetaboliteParams.FreundlichKsc[1], 0},
        {"MetaboliteParams.FreundlichExpSc[0]", &s.MetaboliteParams.FreundlichExpSc[0], 0},
        {"MetaboliteParams.FreundlichExpSc[1]", &s.MetaboliteParams.FreundlichExpSc[1], 0},
        {"MetaboliteParams.FreundlichKvs[0]", &s.MetaboliteParams.FreundlichKvs[0], 0},
        {"MetaboliteParams.FreundlichKvs[1]", &s.MetaboliteParams.FreundlichKvs[1], 0},
        {"MetaboliteParams.FreundlichExpVs[0]", &s.MetaboliteParams.FreundlichExpVs[0], 0},
        {"MetaboliteParams.FreundlichExpVs[1]", &s.MetaboliteParams.FreundlichExpVs[1], 0},
        {"MetaboliteParams.V1[0]", &s.MetaboliteParams.V1[0], 100000},
        {"MetaboliteParams.V1[1]", &s.MetaboliteParams.V1[1], 100000},
        {"MetaboliteParams.V2[0]", &s.MetaboliteParams.V2[0], 0},
        {"MetaboliteParams.V2[1]", &s.MetaboliteParams.V2[1], 0},
        {"MetaboliteParams.V3[0]", &s.MetaboliteParams.V3[0], 0},
        {"MetaboliteParams.V3[1]", &s.MetaboliteParams.V3[1], 0},
        {"MetaboliteParams.VolumeUnit", &s.MetaboliteParams.VolumeUnit, 1},
        {"MetaboliteParams.K10[0]", &s.MetaboliteParams.K10[0], 2e-5},
        {"MetaboliteParams.K10[1]", &s.MetaboliteParams.K10[1], 2e-5},
        {"MetaboliteParams.K12[0]", &s.MetaboliteParams.K12[0], 0},
        {"MetaboliteParams.K12[1]", &s.MetaboliteParams.K12[1], 0},
        {"MetaboliteParams.K21[0]", &s.MetaboliteParams.K21[0], 0},
        {"MetaboliteParams.K21[1]", &s.MetaboliteParams.K21[1], 0},
        {"MetaboliteParams.K13[0]", &s.MetaboliteParams.K13[0], 0},
        {"MetaboliteParams.K13[1]", &s.MetaboliteParams.K13[1], 0},
        {"MetaboliteParams.K31[0]", &s.MetaboliteParams.K31[0], 0},
        {"MetaboliteParams.K31[1]", &s.MetaboliteParams.K31[1], 0},
        {"MetaboliteParams.RateUnit", &s.MetaboliteParams.RateUnit, 2},

        {"IontoParams.TimeUnit[0]", &s.IontoParams.TimeUnit[0], 0},
        {"IontoParams.TimeUnit[1]", &s.IontoParams.TimeUnit[1], 0},
        {"IontoParams.TimeUnit[2]", &s.IontoParams.TimeUnit[2], 0},
        {"IontoParams.TimeUnit[3]", &s.IontoParams.TimeUnit[3], kJunk},
        {"IontoParams.Time[0]", &s.IontoParams.Time[0], 0},
        {"IontoParams.Time[1]", &s.IontoParams.Time[1], 4},
        {"IontoParams.Time[2]", &s.IontoParams.Time[2], 24},
        {"IontoParams.Time[3]", &s.IontoParams.Time[3], kJunk},
        {"IontoParams.Potential", &s.IontoParams.Potential, 1},
        {"IontoParams.PotentialMode", &s.IontoParams.PotentialMode, 0},
        {"IontoParams.Charge", &s.IontoParams.Charge, 1},
        {"IontoParams.PecletSc", &s.IontoParams.PecletSc, 0},
        {"IontoParams.PecletVs", &s.IontoParams.PecletVs, 0},

        {"PdParams.EffectiveDrug", &s.PdParams.EffectiveDrug, 0},
        {"PdParams.PkPdModel", &s.PdParams.PkPdModel, 1},
        {"PdParams.Equation", &s.PdParams.Equation, 2},
        {"PdParams.E0", &s.PdParams.E0, 0},
        {"PdParams.Slope", &s.PdParams.Slope, 1},
        {"PdParams.EC50", &s.PdParams.EC50, 50},
        {"PdParams.Emax", &s.PdParams.Emax, 100},
        {"PdParams.Hill", &s.PdParams.Hill, 1},
        {"PdParams.K1e", &s.PdParams.K1e, 0},
        {"PdParams.Ke0", &s.PdParams.Ke0, 0},
        {"PdParams.Kin", &s.PdParams.Kin, 0},
        {"PdParams.Kout", &s.PdParams.Kout, 0},
        {"PdParams.IC50", &s.PdParams.IC50, 0},

        {"FitErrorFlag", &s.FitErrorFlag, 0},
        {"ObservedAsMeans", &s.ObservedAsMeans, 0},
        {"RepColumns", &s.RepColumns, 0},
        {"RepColumns2", &s.RepColumns2, 0},
        {"FitCoef[0]", &s.FitCoef[0], 0},
        {"FitCoef[1]", &s.FitCoef[1], 0},
        {"FitCoef[2]", &s.FitCoef[2], 0},
        {"FitCoef[3]", &s.FitCoef[3], 0},
        {"FitCoef[4]", &s.FitCoef[4], 0},
        {"FitCoef[5]", &s.FitCoef[5], 0},
        {"FitCoef[6]", &s.FitCoef[6], 0},
        {"FitCoef[7]", &s.FitCoef[7], 0},
        {"FitCoef[8]", &s.FitCoef[8], kJunk},
        {"AnalysisLayers", &s.AnalysisLayers, 0},
        {"RegAutoMode", &s.RegAutoMode, 0},
        {"RegAutoMode2", &s.RegAutoMode2, 0},
        {"RegPoints", &s.RegPoints, 1},
        {"RegPoints2", &s.RegPoints2, 1},
        {"MatrixThickness", &s.MatrixThickness, 0.005},
        {"MatrixLoading", &s.MatrixLoading, 100},
        {"PkRoute", &s.PkRoute, 0},
        {"PkDose", &s.PkDose, 1000},
        {"PkDoseUnit", &s.PkDoseUnit, 0},
        {"PkInfusionTime", &s.PkInfusionTime, 1},
        {"PkInfusionUnit", &s.PkInfusionUnit, 0},
        {"PkBioavailability", &s.PkBioavailability, 100},
        {"PkCompartments", &s.PkCompartments, 1},
        {"FickApplicationTime", &s.FickApplicationTime, 1},
        {"FickVehicleConc", &s.FickVehicleConc, 10000},

        {"AmountUnit", &s.AmountUnit, 1},
        {"BloodConcUnit", &s.BloodConcUnit, 1},
        {"DepthUnit", &s.DepthUnit, 0},
        {"SkinConcUnit", &s.SkinConcUnit, 2},

        // Owned by the results, the fits and ApplyCalcOptions.
        {"MatrixDiffusivity", &s.MatrixDiffusivity, kJunk},
        {"FitSS", &s.FitSS, kJunk},
        {"FitAIC", &s.FitAIC, kJunk},
        {"RegSelected", &s.RegSelected, kJunk},
        {"CaseErrorType", &s.CaseErrorType, kJunk},
        {"CaseWeightRelease", &s.CaseWeightRelease, kJunk},
        {"CaseWeightPk", &s.CaseWeightPk, kJunk},
        {"CaseWeightDistribution", &s.CaseWeightDistribution, kJunk},
        {"CaseFickTerms", &s.CaseFickTerms, kJunk},
        {"OutputInterval", &s.OutputInterval, kJunk},
        {"MeshCount", &s.MeshCount, kJunk},
        {"CalcOptions.WeightPk", &s.CalcOptions.WeightPk, kJunk},
    };
    // Writes 77 into every listed field through its own pointer type. 77 fits in a qint16, so no
    // row starts at a truncated value.
    for (const auto& r : rows)
        std::visit([](auto* field) { *field = kJunk; }, r.field);
    // The strings and vectors are not in the table, so they get their own junk. These lengths
    // differ from the defaults, so the checks below also catch a vector that keeps its old length.
    s.CaseComment = "junk";
    s.EffectUnitText = "junk";
    s.Schedule.ApplyTime = {5, 6};
    s.Schedule.RemoveTime = {7, 8};
    s.Schedule.Size = {9, 10};
    s.SkinParams.SurfaceConcRatio.assign(3, 0.5);

    // An empty printer page is passed. This test checks only the scalars and the vectors, not the
    // graph page layout.
    SetModelDefaults(s, {});

    // Each field is read back as a double and compared exactly. A row that expects kJunk turns the
    // qint16 77 into 77.0, so it passes only if SetModelDefaults left that field alone.
    for (const auto& r : rows)
        EXPECT_EQ(std::visit([](auto* field) { return double(*field); }, r.field), r.expected) << r.name;
    // The default comment replaces the junk text exactly, and the effect unit text becomes a
    // percent sign.
    EXPECT_EQ(s.CaseComment, "PERM-SIM(R) Version 6.1");
    EXPECT_EQ(s.EffectUnitText, "%");
    // Each schedule vector shrinks to one entry for the single default dose: applied at 0, removed
    // at 24, size 20. These match UniformDuration 24, UniformSize 20 and DoseCount 1 in the table.
    EXPECT_EQ(s.Schedule.ApplyTime, std::vector<double>{0});
    EXPECT_EQ(s.Schedule.RemoveTime, std::vector<double>{24});
    EXPECT_EQ(s.Schedule.Size, std::vector<double>{20});
    // 49 ratios of 1.0, one more than the 48 in SurfaceConcCount. The 3-entry junk vector must be
    // replaced, not resized in place.
    EXPECT_EQ(s.SkinParams.SurfaceConcRatio, std::vector<double>(49, 1.0));
}

// Starts from a case with three doses and other non-default settings. SetModelDefaults must bring
// back the single-dose schedule and cleared binding values, but keep the fit and option values
// that other code owns.
TEST(SetModelDefaults, ResetReplacesCaseValuesAndKeepsWhatItDoesNotOwn)
{
    ModelState s;
    s.Schedule.DoseCount = 3;
    s.Schedule.ApplyTime = {0, 24, 48};
    s.Schedule.RemoveTime = {12, 36, 60};
    s.Schedule.Size = {10, 10, 10};
    // Seven entries of 0.5. After the call it must be 49 entries of 1.0, so the vector must be
    // resized as well as refilled.
    s.SkinParams.SurfaceConcRatio.assign(7, 0.5);
    s.BindingParams.Scheme = 1;
    s.BindingParams.FreundlichKsc = 3;
    // The metabolite binding schemes, FitCoef[8], the error type, matrix diffusivity, slopes and
    // sum of squares are the fields expected to survive the reset.
    s.MetaboliteParams.BindingScheme = {1, 1};
    // All nine coefficients are set to 9, so the checks below show which indexes the defaults
    // overwrite.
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
    // The whole drug binding record, scheme included, goes back to its default-constructed value.
    EXPECT_EQ(s.BindingParams, BindingParamsRecord{});
    // The metabolites' Freundlich constants are zeroed while their binding schemes keep the 1s set
    // above.
    EXPECT_EQ(s.MetaboliteParams.FreundlichKsc, (DrugPair{0, 0}));
    EXPECT_EQ(s.MetaboliteParams.BindingScheme, (std::array<qint16, 2>{1, 1}));
    // Indexes 0 to 7 are cleared, but index 8 keeps its 9.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.FitCoef[i], 0) << i;
    EXPECT_EQ(s.FitCoef[8], 9);
    EXPECT_EQ(s.CaseErrorType, 1);
    EXPECT_EQ(s.MatrixDiffusivity, 4e-9);
    EXPECT_EQ(s.RegSlope, (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(s.FitSS, 0.25);
}

// With no printer information, every graph kind gets the same page and plot-box placement.
TEST(SetModelDefaults, GraphPageLayoutWithoutPrinterIsA4Portrait)
{
    const ModelState s = Defaulted();
    // 56.7 twips per mm on a 210 x 297 mm page; a 120 x 90 mm plot box in the middle.
    for (int kind = 0; kind < kGraphKindCount; ++kind) {
        // SCOPED_TRACE adds the kind to any failure message inside the loop.
        SCOPED_TRACE(kind);
        const GraphPageLayout& p = s.GraphLayout[kind];
        // Paper code 9 and orientation 1 are what an empty printer page gives, per this test's
        // name: A4 portrait.
        EXPECT_EQ(p.PaperSize, 9);
        EXPECT_EQ(p.Orientation, 1);
        EXPECT_FLOAT_EQ(p.GraphHeight, 5103.0f);
        EXPECT_FLOAT_EQ(p.GraphWidth, 6804.0f);
        EXPECT_FLOAT_EQ(p.GraphLeft, 2551.5f);
        EXPECT_FLOAT_EQ(p.GraphTop, 5868.45f);
        EXPECT_FLOAT_EQ(p.TitleLeft, 2551.5f);
        // The title sits 283.5 twips (5 mm) below the bottom of the plot box.
        EXPECT_FLOAT_EQ(p.TitleTop, 5868.45f + 5103.0f + 283.5f);
        // The legend's left edge is 1701 twips (30 mm) inside the box's right edge.
        EXPECT_FLOAT_EQ(p.LegendLeft, 2551.5f + 6804.0f - 1701.0f);
        EXPECT_FLOAT_EQ(p.LegendTop, 2551.5f + 5868.45f);
        EXPECT_FLOAT_EQ(p.NoteLeft, 2551.5f);
        // The note sits a further 850.5 twips (15 mm) below the title.
        EXPECT_FLOAT_EQ(p.NoteTop, 5868.45f + 5103.0f + 283.5f + 850.5f);
    }
}

// The printer's paper size and orientation pass through to every graph kind, except that a zero
// paper size becomes 9 and a zero orientation becomes 1.
TEST(SetModelDefaults, GraphPaperFollowsThePrinterAndReplacesZeros)
{
    const struct {
        PrinterPage printer;
        qint16 paper;
        qint16 orientation;
    } rows[] = {
        {{8, 2}, 8, 2},  // A3 landscape as the printer has it
        {{0, 2}, 9, 2},  // no paper reported: A4
        {{5, 0}, 5, 1},  // no orientation reported: portrait
        {{1, 1}, 1, 1},
    };
    // Each row builds a new defaulted state from its own printer page and checks all the graph
    // kinds.
    for (const auto& r : rows) {
        const ModelState s = Defaulted(r.printer);
        for (int kind = 0; kind < kGraphKindCount; ++kind) {
            EXPECT_EQ(s.GraphLayout[kind].PaperSize, r.paper) << kind;
            EXPECT_EQ(s.GraphLayout[kind].Orientation, r.orientation) << kind;
        }
    }
}

// Checks the default texts, fonts, axis settings, visibility and skin line styles of every graph
// item, and which graph items the defaults leave alone.
TEST(SetModelDefaults, GraphTextsFontsAxesAndVisibility)
{
    // Every graph record starts as junk, so a default that is missing shows even where it is 0.
    GraphItem junk;
    // Every text slot, the font name, all the qint16 and qint32 style fields and the three axis
    // limits of the template record are set to junk. Whole-record comparisons below can then tell
    // a record that is untouched from one that was partly reset.
    junk.Text.fill("junk");
    junk.FontName = "junk";
    for (qint16* f :
         {&junk.SeriesId, &junk.FontBold, &junk.FontItalic, &junk.FontSize, &junk.FontStrikethru, &junk.FontUnderline,
          &junk.LineWidth, &junk.LineWidth2, &junk.Divisions, &junk.NumberStyle, &junk.Decimals, &junk.LineStyle,
          &junk.LineStyle2, &junk.BarStyle, &junk.MarkerStyle, &junk.MarkerSize, &junk.Visible, &junk.DataKind})
        *f = kJunk;
    for (qint32* f : {&junk.FontColor, &junk.LineColor, &junk.LineColor2, &junk.MarkerForeColor, &junk.MarkerBackColor})
        *f = kJunk;
    junk.AxisMin = junk.AxisLogMin = junk.AxisMax = kJunk;

    ModelState s;
    // Each graph item array gets one copy of the junk record per graph kind.
    for (GraphItems* items :
         {&s.GraphTitle, &s.GraphXLabel, &s.GraphYLabel, &s.GraphXAxis, &s.GraphYAxis, &s.GraphLegend, &s.GraphNote,
          &s.SeriesStyleA, &s.SeriesStyleB, &s.SeriesStyleC, &s.ErrorBarStyle})
        items->fill(junk);
    // The single records and the skin line styles get the same junk, and each layout pass flag is
    // set to 77.
    s.LayerLabel = s.LayerAxis = s.PreviewLabelFont = s.PreviewNumberFont = junk;
    s.SkinLineStyle.fill(junk);
    s.GraphLayoutPass.fill(kJunk);

    SetModelDefaults(s, {});

    // Tahoma, black, neither italic, struck nor underlined; bold is -1.
    auto expectFont = [](const GraphItem& g, qint16 size, qint16 bold) {
        EXPECT_EQ(g.FontName, "Tahoma");
        EXPECT_EQ(g.FontSize, size);
        EXPECT_EQ(g.FontBold, bold);
        EXPECT_EQ(g.FontItalic, 0);
        EXPECT_EQ(g.FontStrikethru, 0);
        EXPECT_EQ(g.FontUnderline, 0);
        EXPECT_EQ(g.FontColor, 0);
    };
    // An axis gets the 9-point plain font, all limits and divisions at 0, two decimals, and a
    // width-1 line in colour 0. Only its number style differs between items.
    auto expectAxis = [&](const GraphItem& g, qint16 numberStyle) {
        expectFont(g, 9, 0);
        EXPECT_EQ(g.AxisMin, 0);
        EXPECT_EQ(g.AxisLogMin, 0);
        EXPECT_EQ(g.AxisMax, 0);
        EXPECT_EQ(g.Divisions, 0);
        EXPECT_EQ(g.NumberStyle, numberStyle);
        EXPECT_EQ(g.Decimals, 2);
        EXPECT_EQ(g.LineWidth, 1);
        EXPECT_EQ(g.LineColor, 0);
    };

    // The expected texts and flags for each graph kind, in the same order as the state's per-kind
    // arrays. Kinds 2 and 4 share a title, but kind 4's x axis is depth with number style 2 rather
    // than time with style 1.
    const struct {
        const char* title;
        const char* xLabel;
        const char* yLabel;
        qint16 xNumberStyle;
        qint16 legendVisible;
        qint16 noteVisible;
    } kinds[kGraphKindCount] = {
        {"Cumulative Amount of Drug Permeated/Released", "Time [h]", "Cumulative Amount", 1, 1, 1},
        {"Blood Concentration Following Transdermal/IV/Oral Administration", "Time [h]", "Blood Concentration", 1, 1,
         1},
        {"Drug Distribution Profile in Skin", "Time [h]", "Drug Concentration", 1, 0, 0},
        {"Pharmacodynamic Profile", "Time [h]", "Pharmacologic Effect", 1, 1, 0},
        {"Drug Distribution Profile in Skin", "Depth", "Drug Concentration", 2, 1, 1},
    };
    // Every item below is checked for each kind, and the kind index is traced in failures.
    for (int i = 0; i < kGraphKindCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.GraphTitle[i].Text[0], kinds[i].title);
        expectFont(s.GraphTitle[i], 10, -1);
        EXPECT_EQ(s.GraphXLabel[i].Text[0], kinds[i].xLabel);
        expectFont(s.GraphXLabel[i], 9, -1);
        EXPECT_EQ(s.GraphYLabel[i].Text[0], kinds[i].yLabel);
        expectFont(s.GraphYLabel[i], 9, -1);
        expectAxis(s.GraphXAxis[i], kinds[i].xNumberStyle);
        // The y axis uses number style 2 for every kind. Only the x axis style comes from the
        // table.
        expectAxis(s.GraphYAxis[i], 2);
        EXPECT_EQ(s.GraphLegend[i].Visible, kinds[i].legendVisible);
        EXPECT_EQ(s.GraphLegend[i].LineStyle, 1);
        expectFont(s.GraphLegend[i], 9, 0);
        EXPECT_EQ(s.GraphNote[i].Visible, kinds[i].noteVisible);
        EXPECT_EQ(s.GraphNote[i].LineStyle, 0);
        expectFont(s.GraphNote[i], 9, 0);
        // The layout pass flag goes from 77 back to 0 for every kind.
        EXPECT_EQ(s.GraphLayoutPass[i], 0);
        // The case's note lines and data kind, and its series and error-bar styles, are the
        // graph settings file's, not the defaults'.
        EXPECT_EQ(s.GraphNote[i].Text, junk.Text);
        // The note's data kind keeps its 77 even though its visibility and line style are reset.
        EXPECT_EQ(s.GraphNote[i].DataKind, kJunk);
        EXPECT_EQ(s.SeriesStyleA[i], junk);
        EXPECT_EQ(s.SeriesStyleB[i], junk);
        EXPECT_EQ(s.SeriesStyleC[i], junk);
        EXPECT_EQ(s.ErrorBarStyle[i], junk);
    }
    // Kind 3 is the only kind checked for extra label texts: slots 1 and 2 of its x label and slot
    // 1 of its y label. Kind 0's slot 1 is checked to show that the other kinds' extra slots keep
    // their junk.
    EXPECT_EQ(s.GraphXLabel[3].Text[1], "Blood Concentration");
    EXPECT_EQ(s.GraphXLabel[3].Text[2], "Effect Site Concentration");
    EXPECT_EQ(s.GraphYLabel[3].Text[1], "Effect Site Concentration");
    EXPECT_EQ(s.GraphXLabel[0].Text[1], "junk");
    // The layer label gets four texts, in slots 0 to 3, and a bold 9-point font. The layer axis
    // gets a width-1 line in colour 0.
    EXPECT_EQ(s.LayerLabel.Text[0], "TTS");
    EXPECT_EQ(s.LayerLabel.Text[1], "S.C.");
    EXPECT_EQ(s.LayerLabel.Text[2], "V.S.");
    EXPECT_EQ(s.LayerLabel.Text[3], "Skin");
    expectFont(s.LayerLabel, 9, -1);
    EXPECT_EQ(s.LayerAxis.LineWidth, 1);
    EXPECT_EQ(s.LayerAxis.LineColor, 0);
    EXPECT_EQ(s.PreviewLabelFont, junk);  // the preview fonts belong to start-up

    // Red in the low byte: magenta, blue, red.
    const qint32 colours[3] = {0xFF00FF, 0xFF0000, 0x0000FF};
    // Each of the three skin layers gets its colour on both of its lines, with style 1 and width 1
    // for both.
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(s.SkinLineStyle[layer].LineColor, colours[layer]);
        EXPECT_EQ(s.SkinLineStyle[layer].LineColor2, colours[layer]);
        EXPECT_EQ(s.SkinLineStyle[layer].LineStyle, 1);
        EXPECT_EQ(s.SkinLineStyle[layer].LineStyle2, 1);
        EXPECT_EQ(s.SkinLineStyle[layer].LineWidth, 1);
        EXPECT_EQ(s.SkinLineStyle[layer].LineWidth2, 1);
    }
}

// Each choice index maps to an output interval in seconds and a mesh count. Intervals 0 to 5 give
// 3600, 1800, 900, 600, 300 and 60. Mesh choices 0 to 3 give 10, 20, 40 and 50.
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

// Any index outside its range is rewritten to 0 in the options, and the run settings become choice
// 0's values: 3600 s and 10 mesh divisions.
TEST(ApplyCalcOptions, OutOfRangeIndexesBecomeTheFirstChoiceNeverZero)
{
    const struct {
        qint16 interval;
        qint16 mesh;
    } rows[] = {{6, 4}, {-1, -1}, {100, 100}, {-32768, 32767}};
    for (const auto& r : rows) {
        // Whether or not an earlier call set the run settings, none may stay 0.
        for (double previous : {0.0, 600.0}) {
            // The message names the index pair and the earlier interval, so a failure shows which
            // combination broke.
            SCOPED_TRACE(testing::Message() << r.interval << "/" << r.mesh << " after " << previous);
            ModelState s;
            s.OutputInterval = previous;
            // The earlier state is either all zeros or a real earlier setting of 600 s and 40
            // divisions. Either way it must be overwritten.
            s.MeshCount = previous == 0 ? 0 : 40;
            s.CalcOptions.IntervalIndex = r.interval;
            s.CalcOptions.MeshIndex = r.mesh;
            ApplyCalcOptions(s);
            EXPECT_EQ(s.OutputInterval, 3600);
            EXPECT_EQ(s.MeshCount, 10);
            // Both indexes are written back as 0, so a later call sees a choice that exists.
            EXPECT_EQ(s.CalcOptions.IntervalIndex, 0);
            EXPECT_EQ(s.CalcOptions.MeshIndex, 0);
        }
    }
}

// The error type, the three weights and the Fick terms are copied from the options into the case
// fields. Codes outside their choices are replaced in the case and in the options alike.
TEST(ApplyCalcOptions, CopiesTheOptionsIntoTheCase)
{
    const struct {
        CalcOptionsRecord options;
        // The last five option codes in each row map in order to these expected case values.
        qint16 error, release, pk, distribution, fick;
    } rows[] = {
        {{0, 0, 1, 2, 1, 0, 1}, 1, 2, 1, 0, 1},
        {{0, 0, 0, 0, 2, 2, 0}, 0, 0, 2, 2, 0},
        // Codes outside their choices, from a hand-edited settings file: the choice the
        // Options dialog shows, "1/C^2" for the release and pharmacokinetic weights.
        {{0, 0, 2, 3, -1, 7, 5}, 0, 2, 2, 0, 0},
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
        EXPECT_EQ(s.CalcOptions.WeightRelease, r.release);
        // The Fick terms are checked only in the case field, not in the options.
        EXPECT_EQ(s.CalcOptions.WeightPk, r.pk);
        EXPECT_EQ(s.CalcOptions.WeightDistribution, r.distribution);
    }
}

// ClearResultArrays leaves each result vector with a single zero. It sizes the depth profiles from
// MeshCount and the replicate tables from the column counts, zeroes the counters, the per-drug
// summaries and all the maxima, and keeps the regression slopes, AIC and amount unit.
TEST(ClearResultArrays, LeavesOneElementAndSizesProfilesByMesh)
{
    ModelState s;
    // A mesh count of 20 should give profiles 23 nodes deep. Four replicate columns should give
    // RepValue 5 columns, and two should give RepValue2 3 columns.
    s.MeshCount = 20;
    s.RepColumns = 4;
    s.RepColumns2 = 2;
    s.TimePoints.assign(49, 1.0);
    s.AmountA.assign(49, 2.0);
    s.CumAucC.assign(49, 3.0);
    // A 23 × 49 profile with a nonzero value at column 4. After the call only column 0 remains,
    // and it must be zero.
    s.SkinProfileB.Resize(23, 49);
    s.SkinProfileB(4, 4) = 8;
    s.LastTimeIndex = 48;
    s.DataCount2 = 5;
    s.CsCourseCount = 3;
    s.RepCount = 6;
    s.RepCount2 = 6;
    // The three per-drug summary arrays each start with four nonzero entries.
    s.TmaxValues = {1, 2, 3, 4};
    s.CmaxValues = {1, 2, 3, 4};
    s.AucTotalValues = {1, 2, 3, 4};
    // The twenty-nine maxima in their stored order.
    double ResultMaximaRecord::* const maxima[] = {
        &ResultMaximaRecord::Time,
        &ResultMaximaRecord::Amount,
        &ResultMaximaRecord::BloodConc,
        &ResultMaximaRecord::AmountA,
        &ResultMaximaRecord::AmountB,
        &ResultMaximaRecord::AmountC,
        &ResultMaximaRecord::BloodConcA,
        &ResultMaximaRecord::BloodConcB,
        &ResultMaximaRecord::BloodConcC,
        &ResultMaximaRecord::FormulationConcA,
        &ResultMaximaRecord::SkinConcA,
        &ResultMaximaRecord::SkinConcB,
        &ResultMaximaRecord::SkinConcC,
        &ResultMaximaRecord::ViableConcA,
        &ResultMaximaRecord::ViableConcB,
        &ResultMaximaRecord::ViableConcC,
        &ResultMaximaRecord::EffectSiteConc,
        &ResultMaximaRecord::Effect,
        &ResultMaximaRecord::PermeationTime,
        &ResultMaximaRecord::PermeationTime2,
        &ResultMaximaRecord::ReleaseFit,
        &ResultMaximaRecord::PkTime,
        &ResultMaximaRecord::PkMinPositive,
        &ResultMaximaRecord::PkFit,
        &ResultMaximaRecord::DistributionDepth,
        &ResultMaximaRecord::DistributionConc,
        &ResultMaximaRecord::DistributionMinPositive,
        &ResultMaximaRecord::DistributionFit,
        &ResultMaximaRecord::PdTime,
    };
    // Checks that the table lists exactly twenty-nine pointers to ResultMaximaRecord fields.
    static_assert(std::size(maxima) == 29);
    // Each maximum is set to 77 through its member pointer, so one that is not cleared fails by
    // index below.
    for (auto field : maxima)
        s.ResultMaxima.*field = kJunk;
    // The slopes, AIC and amount unit are not result arrays, so they must keep these values.
    s.RegSlope = {1.0};
    s.FitAIC = -3;
    s.AmountUnit = 2;

    ClearResultArrays(s);

    // Every one of these vectors, whatever its earlier length, becomes exactly one zero.
    for (const std::vector<double>* v :
         {&s.TimePoints, &s.DataTime2, &s.CsCourseTime, &s.RepTime, &s.RepTime2, &s.AmountA, &s.AmountB, &s.AmountC,
          &s.BloodConcA, &s.BloodConcB, &s.BloodConcC, &s.EffectSiteConc, &s.EffectValues, &s.DataError, &s.DataError2,
          &s.CumAucA, &s.CumAucB, &s.CumAucC})
        EXPECT_EQ(*v, std::vector<double>{0.0});
    // The depth extent is MeshCount + 3: with 20 that is 23, covering nodes 0 to 22. The time
    // extent drops to 1.
    for (const Array2D<double>* p : {&s.FormulationProfileA, &s.SkinProfileA, &s.SkinProfileB, &s.SkinProfileC,
                                     &s.ViableProfileA, &s.ViableProfileB, &s.ViableProfileC}) {
        EXPECT_EQ(p->Extent0(), 23u);  // nodes 0..22
        EXPECT_EQ(p->Extent1(), 1u);
    }
    EXPECT_EQ(s.SkinProfileB(4, 0), 0);
    EXPECT_EQ(s.RepValue.Extent0(), 1u);
    EXPECT_EQ(s.RepValue.Extent1(), 5u);
    EXPECT_EQ(s.RepValue2.Extent1(), 3u);
    // The counters drop to 0, while AIC and the amount unit keep the values set before the call.
    ExpectRows({{"LastTimeIndex", double(s.LastTimeIndex), 0},
                {"DataCount2", double(s.DataCount2), 0},
                {"CsCourseCount", double(s.CsCourseCount), 0},
                {"RepCount", double(s.RepCount), 0},
                {"RepCount2", double(s.RepCount2), 0},
                {"FitAIC", s.FitAIC, -3},
                {"AmountUnit", double(s.AmountUnit), 2}});
    EXPECT_EQ(s.TmaxValues, (std::array<double, 4>{}));
    EXPECT_EQ(s.CmaxValues, (std::array<double, 4>{}));
    EXPECT_EQ(s.AucTotalValues, (std::array<double, 4>{}));
    // Every maximum goes with the arrays it describes: no stale fit, observed time or value
    // is left to show or to size an axis.
    for (std::size_t k = 0; k < std::size(maxima); ++k)
        EXPECT_EQ(s.ResultMaxima.*maxima[k], 0) << "maximum " << k;
    // The regression slopes are not result arrays and keep their single value.
    EXPECT_EQ(s.RegSlope, std::vector<double>{1.0});
}

// A default-constructed state has no mesh count set, so the profiles get 0 + 3 = 3 nodes. With no
// replicate columns, RepValue gets 1 column.
TEST(ClearResultArrays, BeforeTheFirstMeshCountProfilesHaveThreeNodes)
{
    ModelState s;
    ClearResultArrays(s);
    EXPECT_EQ(s.SkinProfileA.Extent0(), 3u);
    EXPECT_EQ(s.RepValue.Extent1(), 1u);
}
