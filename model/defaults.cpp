/*
 * Gives a ModelState the default values of a new case, brings the calculation options into range
 * and copies them into the case, and empties the result and analysis arrays. SetModelDefaults
 * calls one helper per section. SetMetaboliteDefaults copies the skin, binding and PK values, so
 * it runs after those are set. ClearResultArrays sizes the depth profiles from MeshCount, so
 * MeshCount must already hold its value. A ResultsSetAside swaps the time courses out of the state
 * for its lifetime and moves them back in its destructor.
 */
#include "defaults.h"

#include "captions.h"

#include <algorithm>
#include <iterator>

namespace {

// Output intervals in seconds, indexed by CalcOptions.IntervalIndex: index 0 gives 3600 (one hour)
// and index 5 gives 60.
constexpr double kIntervalSeconds[] = {3600, 1800, 900, 600, 300, 60};
// Indexed by CalcOptions.MeshIndex; MeshCountOffered tests a count against this same list.
constexpr int kMeshCounts[] = {10, 20, 40, 50};

// Number of choices of each calculation option, as the Calculation Options dialog lists them.
constexpr int kErrorTypeChoices = 2;
constexpr int kWeightChoices = 3;
constexpr int kFickChoices = 2;

// A valid index is left as it is. For example WeightPk 5 with 3 choices becomes the replacement;
// the replacement itself is not checked against `choices`.
void BringIntoRange(qint16& index, int choices, qint16 replacement = 0)
{
    if (index < 0 || index >= choices)
        index = replacement;
}

// One dose applied at 0 and removed at UniformDuration. RemoveTime is assigned after
// UniformDuration so it takes 24, and the three per-dose vectors each hold DoseCount (1) entries.
void SetScheduleDefaults(ScheduleRecord& s)
{
    s.CalcLength = 48;
    s.LegacyCalcLength = s.CalcLength;
    s.UniformDuration = 24;
    s.TimeUnit = 0;
    s.UniformSize = 20;
    s.ApplyTime.assign(1, 0.0);
    s.RemoveTime.assign(1, s.UniformDuration);
    s.Size.assign(1, s.UniformSize);
    s.DoseCount = 1;
}

void SetFormulationDefaults(FormulationParamsRecord& f)
{
    f.Thickness = 0.005;
    f.ThicknessUnit = 0;
    f.Diffusivity = 1e-10;
    f.InitialConc = 10000;
    // Unit index 2 reads "[mcg/mL]" in ConcUnitName, so the starting concentration is 10000
    // mcg/mL.
    f.InitialConcUnit = 2;
    f.Solubility = 10000;
    f.SolubilityUnit = 2;
    f.LoadingRatio = 2;
    f.Partition = 1;
    f.DissolutionControlled = 0;
    f.DissolutionRate = 0;
    f.VehicleVolume = 0.01;
}

void SetSkinDefaults(SkinParamsRecord& s)
{
    s.Condition = 0;
    s.Thickness1 = 0.002;
    s.Thickness1Unit = 0;
    s.DermalDepth = 0.02;
    s.DermalDepthUnit = 0;
    s.Clearance = 0;
    s.SubcutDepth = 0.05;
    s.SubcutDepthUnit = 0;
    s.AbsorptionRate = 0.01;
    s.Dsc = 5e-11;
    s.Dvs = 5e-8;
    s.Ksc = 5;
    s.SurfaceConc = 10000;
    s.SurfaceConcUnit = 2;
    s.SurfaceConcVaries = 0;
    s.SurfaceConcStepIndex = 2;
    s.SurfaceConcStep = 30;
    s.SurfaceConcCount = 48;
    // Holds SurfaceConcCount + 1 ratios, 49 for the count of 48, all 1.0.
    s.SurfaceConcRatio.assign(s.SurfaceConcCount + 1, 1.0);
    s.InitialSkinConc = 0;
    s.InitialSkinConcUnit = 2;
}

void SetEstimationDefaults(EstimationDataRecord& e)
{
    // Every field is value-initialized first and only the two thicknesses are set after that;
    // ClearAnalysisResults reuses this to reset the estimation data.
    e = EstimationDataRecord{};
    e.ThicknessSC = 0.001;
    e.ThicknessWhole = 0.04;
}

void SetPkDefaults(PkParamsRecord& p)
{
    // VolumeUnit 1 reads "[mL]" and RateUnit 2 reads "[1/s]", so V1 is 100000 mL and K10 is 2e-5
    // per second.
    p.V1 = 100000;
    p.V2 = 0;
    p.V3 = 0;
    p.VolumeUnit = 1;
    p.K10 = 2e-5;
    p.K12 = 0;
    p.K21 = 0;
    p.K13 = 0;
    p.K31 = 0;
    p.RateUnit = 2;
}

void SetMetabolismDefaults(MetabolismParamsRecord& m)
{
    m.Kinetics = 0;
    m.HasDrugC = 0;
    m.VmaxAB = 0;
    m.KmAB = 0;
    m.VmaxBC = 0;
    m.KmBC = 0;
    m.RateAB = 0;
    m.RateBC = 0;
    m.EnzymeDecay = 0;
    m.EnzymeDistribution = 0;
    m.MaxActivityDepth = 0.01;
    m.Inhibition = 0;
    m.InhibitorConc = 0;
    m.InhibitionConst = 0;
}

// Both metabolites start with drug A's values; their binding schemes keep the last choice.
void SetMetaboliteDefaults(ModelState& state)
{
    // Reads SkinParams, BindingParams and PkParams, so those must already hold the values the
    // metabolites should start from.
    MetaboliteParamsRecord& m = state.MetaboliteParams;
    const SkinParamsRecord& skin = state.SkinParams;
    const BindingParamsRecord& b = state.BindingParams;
    const PkParamsRecord& pk = state.PkParams;
    auto both = [](double value) { return DrugPair{value, value}; };
    m.Dsc = both(skin.Dsc);
    m.Dvs = both(skin.Dvs);
    m.Ksc = both(skin.Ksc);
    m.LangmuirPsc = both(b.LangmuirPsc);
    m.LangmuirQsc = both(b.LangmuirQsc);
    m.LangmuirPvs = both(b.LangmuirPvs);
    m.LangmuirQvs = both(b.LangmuirQvs);
    m.FreundlichKsc = both(b.FreundlichKsc);
    m.FreundlichExpSc = both(b.FreundlichExpSc);
    m.FreundlichKvs = both(b.FreundlichKvs);
    m.FreundlichExpVs = both(b.FreundlichExpVs);
    m.V1 = both(pk.V1);
    m.V2 = both(pk.V2);
    m.V3 = both(pk.V3);
    m.VolumeUnit = 1;
    m.K10 = both(pk.K10);
    m.K12 = both(pk.K12);
    m.K21 = both(pk.K21);
    m.K13 = both(pk.K13);
    m.K31 = both(pk.K31);
    m.RateUnit = 2;
}

void SetIontoDefaults(IontoParamsRecord& i)
{
    // Time unit 0 reads "[h]", so the three times are 0, 4 and 24 hours.
    std::fill_n(i.TimeUnit.begin(), 3, qint16{0});
    i.Time[0] = 0;
    i.Time[1] = 4;
    i.Time[2] = 24;
    i.Potential = 1;
    i.PotentialMode = 0;
    i.Charge = 1;
    i.PecletSc = 0;
    i.PecletVs = 0;
}

void SetPdDefaults(PdParamsRecord& p)
{
    p.EffectiveDrug = 0;
    // Model 1 is the Effect Compartment Model, and Equation 2 under it reads "(Sigmoid) Emax
    // Model".
    p.PkPdModel = 1;
    p.Equation = 2;
    p.E0 = 0;
    p.Slope = 1;
    p.EC50 = 50;
    p.Emax = 100;
    p.Hill = 1;
    p.K1e = 0;
    p.Ke0 = 0;
    p.Kin = 0;
    p.Kout = 0;
    p.IC50 = 0;
}

void SetAnalysisDefaults(ModelState& s)
{
    s.FitErrorFlag = 0;
    s.ObservedAsMeans = 0;
    s.RepColumns = 0;
    s.RepColumns2 = 0;
    // Only the first 8 coefficients are zeroed here, while ClearAnalysisResults fills the whole
    // array.
    std::fill_n(s.FitCoef.begin(), 8, 0.0);
    s.AnalysisLayers = 0;
    s.RegAutoMode = 0;
    s.RegAutoMode2 = 0;
    s.RegPoints = 1;
    s.RegPoints2 = 1;
    s.MatrixThickness = 0.005;
    s.MatrixLoading = 100;
    s.PkRoute = 0;
    s.PkDose = 1000;
    s.PkDoseUnit = 0;
    s.PkInfusionTime = 1;
    s.PkInfusionUnit = 0;
    s.PkBioavailability = 100;
    s.PkCompartments = 1;
    s.FickApplicationTime = 1;
    s.FickVehicleConc = 10000;
}

void SetDisplayDefaults(ModelState& s)
{
    // With these indexes the display units are mcg/cm2, mcg/mL for blood, cm for depth and mcg/mL
    // for skin concentration.
    s.AmountUnit = 1;
    s.BloodConcUnit = 1;
    s.DepthUnit = 0;
    s.SkinConcUnit = 2;
    s.EffectUnitText = "%";
}

// One zero element; the storage of a longer array is given back.
void ResizeOne(std::vector<double>& v) { v = std::vector<double>(1, 0.0); }

}  // namespace

void ResetCaseState(ModelState& state)
{
    // The current case is 1 even though the count is 0.
    state.CurrentCase = 1;
    state.CaseCount = 0;
    state.CaseSerial = 0;
    state.DataType = 0;
    state.CaseMode = 0;
    state.LayoutRevision = 3;
    state.DataCategory = 0;
    state.ModelChoice = ModelChoiceRecord{};
    state.PrintGraphMode = 0;
}

void SetModelDefaults(ModelState& state, const PrinterPage& printer)
{
    // ResetCaseState runs first. The binding reset on the later line comes before
    // SetMetaboliteDefaults, which copies it. SetGraphDefaults runs last and is the only step that
    // uses `printer`.
    ResetCaseState(state);
    state.CaseComment = ProgramCaption();
    SetScheduleDefaults(state.Schedule);
    SetFormulationDefaults(state.FormulationParams);
    SetSkinDefaults(state.SkinParams);
    state.ParameterSource = 0;
    SetEstimationDefaults(state.EstimationData);
    SetPkDefaults(state.PkParams);
    state.BindingParams = BindingParamsRecord{};
    SetMetabolismDefaults(state.MetabolismParams);
    SetMetaboliteDefaults(state);
    SetIontoDefaults(state.IontoParams);
    SetPdDefaults(state.PdParams);
    SetAnalysisDefaults(state);
    SetDisplayDefaults(state);
    SetGraphDefaults(state, printer);
}

// True only in case mode 0 when results reach past time index 0.
bool HoldsSimulationResults(const ModelState& state) { return state.CaseMode == 0 && state.LastTimeIndex > 0; }

bool MeshCountOffered(int meshCount)
{
    return std::find(std::begin(kMeshCounts), std::end(kMeshCounts), meshCount) != std::end(kMeshCounts);
}

void ApplyCalcOptions(ModelState& state)
{
    CalcOptionsRecord& o = state.CalcOptions;
    // Clamping comes first so the table lookups below always stay in bounds.
    BringIntoRange(o.IntervalIndex, int(std::size(kIntervalSeconds)));
    BringIntoRange(o.MeshIndex, int(std::size(kMeshCounts)));
    BringIntoRange(o.ErrorType, kErrorTypeChoices);
    BringIntoRange(o.WeightRelease, kWeightChoices, kWeightReleaseReplacement);
    BringIntoRange(o.WeightPk, kWeightChoices, kWeightPkReplacement);
    BringIntoRange(o.WeightDistribution, kWeightChoices, kWeightDistributionReplacement);
    BringIntoRange(o.FickTerms, kFickChoices);

    // While results are held, the clamped indexes are stored but OutputInterval and MeshCount keep
    // their values; the copies into the Case fields happen in either case.
    if (!HoldsSimulationResults(state)) {
        state.OutputInterval = kIntervalSeconds[o.IntervalIndex];
        state.MeshCount = qint16(kMeshCounts[o.MeshIndex]);
    }
    state.CaseErrorType = o.ErrorType;
    state.CaseWeightRelease = o.WeightRelease;
    state.CaseWeightPk = o.WeightPk;
    state.CaseWeightDistribution = o.WeightDistribution;
    state.CaseFickTerms = o.FickTerms;
}

void ClearResultArrays(ModelState& state)
{
    // Each series becomes a single zero element.
    for (std::vector<double>* v : {&state.TimePoints, &state.DataTime2, &state.CsCourseTime, &state.RepTime,
                                   &state.RepTime2, &state.AmountA, &state.AmountB, &state.AmountC, &state.BloodConcA,
                                   &state.BloodConcB, &state.BloodConcC, &state.EffectSiteConc, &state.EffectValues,
                                   &state.DataError, &state.DataError2, &state.CumAucA, &state.CumAucB, &state.CumAucC})
        ResizeOne(*v);

    // Depth profiles carry nodes 0..MeshCount + 2.
    const std::size_t nodes = std::size_t(std::max<int>(state.MeshCount, 0)) + 3;
    // MeshCount 40 gives 43 rows of one column; a negative MeshCount counts as 0, giving 3 rows.
    for (Array2D<double>* p :
         {&state.FormulationProfileA, &state.SkinProfileA, &state.SkinProfileB, &state.SkinProfileC,
          &state.ViableProfileA, &state.ViableProfileB, &state.ViableProfileC})
        p->Resize(nodes, 1);

    // One row with RepColumns + 1 columns: RepColumns 3 gives 4 columns.
    state.RepValue.Resize(1, std::size_t(std::max<int>(state.RepColumns, 0)) + 1);
    state.RepValue2.Resize(1, std::size_t(std::max<int>(state.RepColumns2, 0)) + 1);

    // Every maximum describes the results, the observed data or a fitted curve emptied above:
    // none is left to size an axis or to show a fit.
    state.ResultMaxima = ResultMaximaRecord{};

    state.TmaxValues.fill(0);
    state.CmaxValues.fill(0);
    state.AucTotalValues.fill(0);

    // With LastTimeIndex 0, HoldsSimulationResults is false, so the next ApplyCalcOptions sets the
    // interval and the mesh again.
    state.LastTimeIndex = 0;
    state.ResultInputs.clear();
    state.DataCount2 = 0;
    state.CsCourseCount = 0;
    state.RepCount = 0;
    state.RepCount2 = 0;
}

// Swapping leaves in each state course what m_courses held before, and keeps the set-aside
// vectors' storage without copying it.
ResultsSetAside::ResultsSetAside(ModelState& state) noexcept : m_state(state)
{
    const auto courses = TimeCourses(state);
    for (std::size_t i = 0; i < courses.size(); ++i)
        m_courses[i].swap(*courses[i]);
}

// Moving back overwrites whatever the courses hold at that time, so changes made to them while the
// object lives are dropped.
ResultsSetAside::~ResultsSetAside()
{
    const auto courses = TimeCourses(m_state);
    for (std::size_t i = 0; i < courses.size(); ++i)
        *courses[i] = std::move(m_courses[i]);
}

// Unlike SetAnalysisDefaults, this zeroes every FitCoef entry and resets the estimation data
// through SetEstimationDefaults.
void ClearAnalysisResults(ModelState& state)
{
    state.RegWindowCount = 0;
    state.RegWindowCount2 = 0;
    for (std::vector<double>* v : {&state.RegSlope, &state.RegIntercept, &state.RegLagTime, &state.RegRSquared,
                                   &state.RegSlope2, &state.RegIntercept2, &state.RegLagTime2, &state.RegRSquared2})
        ResizeOne(*v);
    state.RegSelected = 0;
    state.RegSelected2 = 0;
    state.RegStart = 0;
    state.RegStart2 = 0;
    SetEstimationDefaults(state.EstimationData);
    state.FitCoef.fill(0);
    state.PkModelParam.fill(0);
    state.FitSS = 0;
    state.FitAIC = 0;
    state.FitErrorFlag = 0;
    state.MatrixDiffusivity = 0;
}
