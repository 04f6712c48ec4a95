#include "simulationsection.h"

#include "parallelchunks.h"
#include "resultsblock.h"

#include "defaults.h"
#include "units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Items of one output time: the R1 line and M + 1 R2 lines of seven profiles, plus
// its R7 line.
long long ItemsPerOutputTime(int mesh) { return 9 + (mesh + 1) * 7LL + 3; }
// R3, R4, R5 and the three R6 lines.
constexpr long long kMaximaItems = 7 + 7 + 2 + 9;

// The lines of the results block, as messages name them.
constexpr const char* kTimeRow = "a time row of the results";
constexpr const char* kDepthRow = "a depth row of the results";
constexpr const char* kMaximaRow = "a row of result maxima";
constexpr const char* kPeakRow = "a row of Tmax, Cmax and AUC";
constexpr const char* kCumulativeAucRow = "a row of cumulative AUC";

// The seven depth profiles in the order of an R2 line (const when `s` is).
template <class State> auto Profiles(State& s)
{
    return std::array{&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA, &s.SkinProfileB,
                      &s.ViableProfileB,      &s.SkinProfileC, &s.ViableProfileC};
}

// Element `i` of an array that the file gives `i + 1` elements or more: 0 where the case
// holds fewer.
double ElementAt(const std::vector<double>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0; }
double ElementAt(const Array2D<double>& values, std::size_t i, std::size_t j)
{
    return i < values.Extent0() && j < values.Extent1() ? values(i, j) : 0.0;
}

// The effect needs blood, so an in vitro case never carries it.
qint16 FilePharmacodynamics(const ModelState& s)
{
    return s.SkinParams.Condition == 1 ? qint16(0) : s.ModelChoice.Pharmacodynamics;
}

QString FileEffectUnit(const ModelState& s) { return EngineSafeTextLine(s.EffectUnitText, QStringLiteral("Effect")); }

std::size_t FileDoseCount(const ModelState& s) { return std::size_t(std::max<int>(s.Schedule.DoseCount, 0)); }

std::size_t FileRatioCount(const ModelState& s)
{
    return std::size_t(std::max<int>(s.SkinParams.SurfaceConcCount, 0)) + 1;
}

// The extents of the run grid line and the results block.
struct BlockExtents {
    qint16 Mesh = 0;
    qint16 Last = 0;
    std::size_t Times = 1;  // output times
    std::size_t Nodes = 3;  // depth nodes of a profile
};

BlockExtents FileBlockExtents(const ModelState& s, bool withResults)
{
    // Results belong to the mesh they were computed on: when the mesh option changed
    // after the run, the block keeps the profiles' own mesh so it reads back whole.
    const std::size_t nodes = s.FormulationProfileA.Extent0();
    BlockExtents e;
    e.Mesh = withResults && nodes >= 3 && nodes - 3 <= std::size_t(kMaxMeshCount) ? qint16(nodes - 3) : s.MeshCount;
    e.Last = std::max<qint16>(s.LastTimeIndex, 0);
    e.Times = std::size_t(e.Last) + 1;
    e.Nodes = std::size_t(std::max<int>(e.Mesh, 0)) + 3;
    return e;
}

// A file of one output time keeps no results: its reader checks the block but leaves one
// zero output time. Such a block is written as zeros, and a case stored as its file holds it
// is given those zeros, so that the file reads back to what the case holds.
void ClearOneOutputTime(ModelState& s, std::size_t nodes)
{
    for (std::vector<double>* v : TimeCourses(s))
        v->assign(1, 0.0);
    for (Array2D<double>* p : Profiles(s))
        p->Resize(nodes, 1);
    for (double* v : BlockMaxima(s))
        *v = 0;
    s.TmaxValues.fill(0);
    s.CmaxValues.fill(0);
    s.AucTotalValues.fill(0);
}

// Below this many numbers one thread formats the results block: starting threads would cost more.
constexpr std::size_t kParallelNumbers = 100000;
// A guess at the bytes of one written number with its separator, to size a chunk's buffer once.
constexpr std::size_t kBytesPerNumber = 10;

void WriteResultsBlock(ItemWriter& out, const ModelState& s, const BlockExtents& e)
{
    const bool zeros = e.Last == 0;
    const auto course = TimeCourses(s);
    const auto profile = Profiles(s);
    const auto at = [zeros](const std::vector<double>* v, std::size_t j) { return zeros ? 0.0 : ElementAt(*v, j); };
    const auto node = [zeros, &profile](std::size_t p, std::size_t k, std::size_t j) {
        return zeros ? 0.0 : ElementAt(*profile[p], k, j);
    };
    // The lines of output times [first, last) into `lines`.
    const auto writeTimes = [&](ItemWriter& lines, std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) {
            lines.Line(at(course[0], j), at(course[1], j), at(course[2], j), at(course[3], j), at(course[4], j),
                       at(course[5], j), at(course[6], j), at(course[7], j), at(course[8], j));
            for (std::size_t k = 0; k + 2 < e.Nodes; ++k)
                lines.Line(node(0, k, j), node(1, k, j), node(2, k, j), node(3, k, j), node(4, k, j), node(5, k, j),
                           node(6, k, j));
        }
    };
    // A long run's lines are formatted on several threads, a run of output times each, and
    // joined in order: the bytes are those one thread would write.
    const std::size_t numbers = e.Times * (9 + 7 * (e.Nodes > 2 ? e.Nodes - 2 : 0));
    const unsigned threads = numbers < kParallelNumbers ? 1u : parallel::HardwareThreads();
    if (threads == 1) {
        writeTimes(out, 0, e.Times);
    } else {
        const std::size_t count = std::min<std::size_t>(e.Times, threads * parallel::kChunksPerThread);
        std::vector<ItemWriter> parts(count);
        parallel::Run(int(count), threads, [&](int i) {
            const std::size_t first = e.Times * std::size_t(i) / count;
            const std::size_t last = e.Times * (std::size_t(i) + 1) / count;
            parts[std::size_t(i)].Reserve((last - first) * numbers / e.Times * kBytesPerNumber);
            writeTimes(parts[std::size_t(i)], first, last);
        });
        for (ItemWriter& part : parts)
            out.Append(std::move(part));
    }
    std::array<double, 16> maxima{};
    if (!zeros) {
        const auto kept = BlockMaxima(s);
        for (std::size_t i = 0; i < kept.size(); ++i)
            maxima[i] = *kept[i];
    }
    out.Line(maxima[0], maxima[1], maxima[2], maxima[3], maxima[4], maxima[5], maxima[6]);
    out.Line(maxima[7], maxima[8], maxima[9], maxima[10], maxima[11], maxima[12], maxima[13]);
    out.Line(maxima[14], maxima[15]);
    for (std::size_t d = 0; d < 3; ++d) {
        if (zeros)
            out.Line(0.0, 0.0, 0.0);
        else
            out.Line(s.TmaxValues[d], s.CmaxValues[d], s.AucTotalValues[d]);
    }
    for (std::size_t j = 0; j < e.Times; ++j)
        out.Line(at(course[9], j), at(course[10], j), at(course[11], j));
}

}  // namespace

namespace {

// The items of the parameter lines a run reads, every one as a number, in their order: the
// counts come before what they count, so two lists of the same numbers are the same lines.
class RunInputLines {
public:
    template <typename... Items> void Line(Items... items) { (Item(items), ...); }
    // The numbers; empty when a value is not finite.
    std::vector<double> Values() &&
    {
        if (!m_ok)
            return {};
        return std::move(m_values);
    }

private:
    void Item(qint16 value) { m_values.push_back(value); }
    void Item(double value)
    {
        m_ok = m_ok && std::isfinite(value);
        m_values.push_back(value);
    }

    std::vector<double> m_values;
    bool m_ok = true;
};

// Relative difference below which two run inputs are the same: a value brought into the
// engine's unit from another unit differs from the value given there in its last bits only
// (about 1e-16), and no result, which the engine writes to six digits, tells values this close
// apart.
constexpr double kRunInputTolerance = 1e-12;

// True when `a` and `b` (RunInputValues) are the same inputs: the same number of items, each
// the same within kRunInputTolerance. False when either is empty (inputs not known).
bool SameRunInputs(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.empty() || a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameQuantity(a[i], b[i], kRunInputTolerance))
            return false;
    return true;
}

// S1..S43. Into RunInputLines only what a run's results depend on: the lines the engine
// reads and the skin condition, which decides the result pages a case has; the parameter
// source, the estimation data, the Cs step choice, the drug C flag (worked out from the
// metabolism rates) and the name of the effect unit are left out.
template <class Lines> void WriteParameterLines(Lines& out, const ModelState& s)
{
    constexpr bool runInputs = std::is_same_v<Lines, RunInputLines>;
    const ModelChoiceRecord& mc = s.ModelChoice;
    out.Line(mc.ModelType, mc.Formulation, mc.SkinLayers);
    out.Line(mc.Binding, mc.Metabolism, mc.Iontophoresis, FilePharmacodynamics(s));

    const ScheduleRecord& sc = s.Schedule;
    out.Line(sc.CalcLength, sc.DoseCount, sc.TimeUnit);
    for (std::size_t i = 0; i < FileDoseCount(s); ++i)
        out.Line(ElementAt(sc.ApplyTime, i), ElementAt(sc.RemoveTime, i), ElementAt(sc.Size, i));

    const FormulationParamsRecord& f = s.FormulationParams;
    out.Line(f.Thickness, f.ThicknessUnit, f.Diffusivity, f.Partition, f.InitialConc, f.InitialConcUnit, f.Solubility,
             f.SolubilityUnit, f.LoadingRatio);
    out.Line(f.DissolutionControlled, f.DissolutionRate, f.VehicleVolume);

    const SkinParamsRecord& sk = s.SkinParams;
    out.Line(sk.Condition, sk.Thickness1, sk.Thickness1Unit, sk.DermalDepth, sk.DermalDepthUnit);
    out.Line(sk.Clearance, sk.SubcutDepth, sk.SubcutDepthUnit, sk.AbsorptionRate);
    if constexpr (!runInputs) {
        out.Line(s.ParameterSource);
        const EstimationDataRecord& e = s.EstimationData;
        out.Line(e.ThicknessSC, e.ThicknessWhole);
        out.Line(e.FluxIntact, e.LagIntact, e.FluxStripped, e.LagStripped);
        out.Line(e.MolecularWeight, e.DiffusivityRatio, e.PartitionOW, e.FluxForCs);
        out.Line(e.Dsc, e.Dvs, e.Kscvs, e.Cs);
    }

    out.Line(sk.Dsc, sk.Dvs, sk.Ksc, sk.SurfaceConc, sk.SurfaceConcUnit, sk.InitialSkinConc, sk.InitialSkinConcUnit);
    if constexpr (runInputs)
        out.Line(sk.SurfaceConcVaries, sk.SurfaceConcStep, sk.SurfaceConcCount);
    else
        out.Line(sk.SurfaceConcVaries, sk.SurfaceConcStepIndex, sk.SurfaceConcStep, sk.SurfaceConcCount);
    for (std::size_t i = 0; i < FileRatioCount(s); ++i)
        out.Line(ElementAt(sk.SurfaceConcRatio, i));

    const PkParamsRecord& pk = s.PkParams;
    out.Line(pk.V1, pk.V2, pk.V3, pk.VolumeUnit);
    out.Line(pk.K10, pk.K12, pk.K21, pk.K13, pk.K31, pk.RateUnit);

    const BindingParamsRecord& b = s.BindingParams;
    out.Line(b.Scheme, b.LangmuirPsc, b.LangmuirQsc, b.LangmuirPvs, b.LangmuirQvs, b.FreundlichKsc, b.FreundlichExpSc,
             b.FreundlichKvs, b.FreundlichExpVs);

    const MetabolismParamsRecord& me = s.MetabolismParams;
    if constexpr (runInputs)
        out.Line(me.Kinetics);
    else
        out.Line(me.Kinetics, me.HasDrugC);
    out.Line(me.VmaxAB, me.KmAB, me.VmaxBC, me.KmBC);
    out.Line(me.RateAB, me.RateBC, me.EnzymeDecay);
    out.Line(me.EnzymeDistribution, me.MaxActivityDepth);
    out.Line(me.Inhibition, me.InhibitorConc, me.InhibitionConst);

    const MetaboliteParamsRecord& mp = s.MetaboliteParams;
    for (int d = 0; d < 2; ++d)
        out.Line(mp.Dsc[d], mp.Dvs[d], mp.Ksc[d]);
    out.Line(mp.V1[0], mp.V2[0], mp.V3[0], mp.VolumeUnit);
    out.Line(mp.K10[0], mp.K12[0], mp.K21[0], mp.K13[0], mp.K31[0], mp.RateUnit);
    out.Line(mp.V1[1], mp.V2[1], mp.V3[1]);
    out.Line(mp.K10[1], mp.K12[1], mp.K21[1], mp.K13[1], mp.K31[1]);
    out.Line(mp.BindingScheme[0], mp.BindingScheme[1]);
    for (int d = 0; d < 2; ++d)
        out.Line(mp.LangmuirPsc[d], mp.LangmuirQsc[d], mp.LangmuirPvs[d], mp.LangmuirQvs[d]);
    for (int d = 0; d < 2; ++d)
        out.Line(mp.FreundlichKsc[d], mp.FreundlichExpSc[d], mp.FreundlichKvs[d], mp.FreundlichExpVs[d]);

    const IontoParamsRecord& io = s.IontoParams;
    out.Line(io.TimeUnit[0], io.TimeUnit[1], io.TimeUnit[2]);
    out.Line(io.Time[0], io.Time[1], io.Time[2]);
    out.Line(io.Potential, io.PotentialMode, io.Charge);
    out.Line(io.PecletSc, io.PecletVs);

    const PdParamsRecord& pd = s.PdParams;
    out.Line(pd.EffectiveDrug, pd.PkPdModel, pd.Equation);
    if constexpr (!runInputs)
        out.TextLine(FileEffectUnit(s));
    out.Line(pd.Slope, pd.E0, pd.Emax, pd.EC50, pd.Hill);
    out.Line(pd.K1e, pd.Ke0, pd.Kin, pd.Kout, pd.IC50);
}

// The inputs of `s` that a run reads, every value that carries a unit code brought into the
// base unit of its kind, which is the engine's (cm, mcg/mL, mL, 1/s, h), with that unit's code.
ModelState InputsInEngineUnits(const ModelState& s)
{
    ModelState e;
    e.ModelChoice = s.ModelChoice;
    e.Schedule = s.Schedule;
    e.FormulationParams = s.FormulationParams;
    e.SkinParams = s.SkinParams;
    e.PkParams = s.PkParams;
    e.BindingParams = s.BindingParams;
    e.MetabolismParams = s.MetabolismParams;
    e.MetaboliteParams = s.MetaboliteParams;
    e.IontoParams = s.IontoParams;
    e.PdParams = s.PdParams;
    const auto toEngine = [](UnitKind kind, qint16& unit, std::initializer_list<double*> values) {
        const double factor = UnitFactor(kind, unit);
        for (double* value : values)
            *value *= factor;
        unit = qint16(BaseUnitIndex(kind));
    };

    ScheduleRecord& sc = e.Schedule;
    const double hours = UnitFactor(UnitKind::Time, sc.TimeUnit);
    for (std::vector<double>* times : {&sc.ApplyTime, &sc.RemoveTime})
        for (double& time : *times)
            time *= hours;
    sc.TimeUnit = qint16(BaseUnitIndex(UnitKind::Time));

    FormulationParamsRecord& f = e.FormulationParams;
    toEngine(UnitKind::Length, f.ThicknessUnit, {&f.Thickness});
    toEngine(UnitKind::Concentration, f.InitialConcUnit, {&f.InitialConc});
    toEngine(UnitKind::Concentration, f.SolubilityUnit, {&f.Solubility});

    SkinParamsRecord& sk = e.SkinParams;
    toEngine(UnitKind::Length, sk.Thickness1Unit, {&sk.Thickness1});
    toEngine(UnitKind::Length, sk.DermalDepthUnit, {&sk.DermalDepth});
    toEngine(UnitKind::Length, sk.SubcutDepthUnit, {&sk.SubcutDepth});
    toEngine(UnitKind::Concentration, sk.SurfaceConcUnit, {&sk.SurfaceConc});
    toEngine(UnitKind::Concentration, sk.InitialSkinConcUnit, {&sk.InitialSkinConc});

    PkParamsRecord& pk = e.PkParams;
    toEngine(UnitKind::Volume, pk.VolumeUnit, {&pk.V1, &pk.V2, &pk.V3});
    toEngine(UnitKind::RateConstant, pk.RateUnit, {&pk.K10, &pk.K12, &pk.K21, &pk.K13, &pk.K31});

    // One pair of units serves both metabolites.
    MetaboliteParamsRecord& mp = e.MetaboliteParams;
    toEngine(UnitKind::Volume, mp.VolumeUnit, {&mp.V1[0], &mp.V2[0], &mp.V3[0], &mp.V1[1], &mp.V2[1], &mp.V3[1]});
    toEngine(UnitKind::RateConstant, mp.RateUnit,
             {&mp.K10[0], &mp.K12[0], &mp.K21[0], &mp.K13[0], &mp.K31[0], &mp.K10[1], &mp.K12[1], &mp.K21[1],
              &mp.K13[1], &mp.K31[1]});

    IontoParamsRecord& io = e.IontoParams;
    for (std::size_t i = 0; i < 3; ++i)
        toEngine(UnitKind::Time, io.TimeUnit[i], {&io.Time[i]});
    return e;
}

}  // namespace

void WriteSimulationSection(ItemWriter& out, const ModelState& s, bool withResults, SectionLines lines)
{
    WriteParameterLines(out, s);
    const BlockExtents extents = FileBlockExtents(s, withResults);
    if (lines != SectionLines::Inputs)
        out.Line(extents.Mesh, s.OutputInterval, extents.Last);
    out.Line(s.AmountUnit, s.BloodConcUnit, s.SkinConcUnit, s.DepthUnit);
    if (withResults && lines == SectionLines::All)
        WriteResultsBlock(out, s, extents);
}

std::vector<double> RunInputValues(const ModelState& s)
{
    RunInputLines out;
    WriteParameterLines(out, InputsInEngineUnits(s));
    return std::move(out).Values();
}

bool HoldsResultsOfItsInputs(const ModelState& s) { return SameRunInputs(s.ResultInputs, RunInputValues(s)); }

void NormaliseSimulationForFile(ModelState& s, bool withResults)
{
    s.ModelChoice.Pharmacodynamics = FilePharmacodynamics(s);
    ScheduleRecord& sc = s.Schedule;
    for (std::vector<double>* v : {&sc.ApplyTime, &sc.RemoveTime, &sc.Size})
        v->resize(FileDoseCount(s));
    s.SkinParams.SurfaceConcRatio.resize(FileRatioCount(s));
    s.EffectUnitText = FileEffectUnit(s);
    if (!withResults)
        return;
    // Results of other inputs than the case's now would pass for results of these: the case
    // keeps none, as one not yet run.
    if (!s.ResultInputs.empty() && !HoldsResultsOfItsInputs(s))
        ClearResultArrays(s);
    const BlockExtents e = FileBlockExtents(s, withResults);
    if (e.Last == 0)
        ClearOneOutputTime(s, e.Nodes);
    for (std::vector<double>* v : TimeCourses(s))
        v->resize(e.Times);
    for (Array2D<double>* p : Profiles(s))
        p->ResizeKeeping(e.Nodes, e.Times);
}

bool ReadSimulationSection(ItemReader& in, ModelState& s, bool headerOnly)
{
    ModelChoiceRecord& mc = s.ModelChoice;
    in.ReadInt16In(mc.ModelType, 0, 7, "the model type");
    in.ReadInt16In(mc.Formulation, 0, 3, "the formulation");
    in.ReadInt16In(mc.SkinLayers, 0, 1, "the skin model");
    in.ReadInt16In(mc.Binding, 0, 1, "the binding option");
    in.ReadInt16In(mc.Metabolism, 0, 1, "the metabolism option");
    in.ReadInt16In(mc.Iontophoresis, 0, 1, "the iontophoresis option");
    in.ReadInt16In(mc.Pharmacodynamics, 0, 1, "the pharmacodynamics option");

    ScheduleRecord& sc = s.Schedule;
    qint16 doses = 0;
    in.ReadDouble(sc.CalcLength);
    in.ReadInt16In(doses, 1, 32767, "the dose count");
    in.ReadInt16In(sc.TimeUnit, 0, 1, "the schedule time unit");
    if (!in.CanHold(doses * 3LL, "the dose count"))
        return false;
    sc.DoseCount = doses;
    sc.ApplyTime.assign(std::size_t(doses), 0.0);
    sc.RemoveTime.assign(std::size_t(doses), 0.0);
    sc.Size.assign(std::size_t(doses), 0.0);
    for (std::size_t i = 0; i < std::size_t(doses); ++i) {
        in.ReadDouble(sc.ApplyTime[i]);
        in.ReadDouble(sc.RemoveTime[i]);
        in.ReadDouble(sc.Size[i]);
    }

    FormulationParamsRecord& f = s.FormulationParams;
    in.ReadDouble(f.Thickness);
    in.ReadInt16In(f.ThicknessUnit, 0, 2, "a length unit");
    in.ReadDouble(f.Diffusivity);
    in.ReadDouble(f.Partition);
    in.ReadDouble(f.InitialConc);
    in.ReadInt16In(f.InitialConcUnit, 0, 2, "a concentration unit");
    in.ReadDouble(f.Solubility);
    in.ReadInt16In(f.SolubilityUnit, 0, 2, "a concentration unit");
    in.ReadDouble(f.LoadingRatio);
    in.ReadInt16In(f.DissolutionControlled, 0, 1, "the dissolution option");
    in.ReadDouble(f.DissolutionRate);
    in.ReadDouble(f.VehicleVolume);

    SkinParamsRecord& sk = s.SkinParams;
    in.ReadInt16In(sk.Condition, 0, 1, "the skin condition");
    in.ReadDouble(sk.Thickness1);
    in.ReadInt16In(sk.Thickness1Unit, 0, 2, "a length unit");
    in.ReadDouble(sk.DermalDepth);
    in.ReadInt16In(sk.DermalDepthUnit, 0, 2, "a length unit");
    in.ReadInt16In(sk.Clearance, 0, 1, "the skin clearance");
    in.ReadDouble(sk.SubcutDepth);
    in.ReadInt16In(sk.SubcutDepthUnit, 0, 2, "a length unit");
    in.ReadDouble(sk.AbsorptionRate);
    in.ReadInt16In(s.ParameterSource, 0, 2, "the parameter source");

    EstimationDataRecord& e = s.EstimationData;
    for (double* v :
         {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.LagIntact, &e.FluxStripped, &e.LagStripped,
          &e.MolecularWeight, &e.DiffusivityRatio, &e.PartitionOW, &e.FluxForCs, &e.Dsc, &e.Dvs, &e.Kscvs, &e.Cs})
        in.ReadDouble(*v);

    in.ReadDouble(sk.Dsc);
    in.ReadDouble(sk.Dvs);
    in.ReadDouble(sk.Ksc);
    in.ReadDouble(sk.SurfaceConc);
    in.ReadInt16In(sk.SurfaceConcUnit, 0, 2, "a concentration unit");
    in.ReadDouble(sk.InitialSkinConc);
    in.ReadInt16In(sk.InitialSkinConcUnit, 0, 2, "a concentration unit");
    qint16 ratios = 0;
    in.ReadInt16In(sk.SurfaceConcVaries, 0, 1, "the varying-Cs flag");
    in.ReadInt16In(sk.SurfaceConcStepIndex, 0, 5, "the Cs time step choice");
    in.ReadDouble(sk.SurfaceConcStep);
    in.ReadInt16In(ratios, 0, 32766, "the Cs ratio count");
    if (!in.CanHold(ratios + 1LL, "the Cs ratio count"))
        return false;
    sk.SurfaceConcCount = ratios;
    sk.SurfaceConcRatio.assign(std::size_t(ratios) + 1, 0.0);
    for (double& ratio : sk.SurfaceConcRatio)
        in.ReadDouble(ratio);

    PkParamsRecord& pk = s.PkParams;
    for (double* v : {&pk.V1, &pk.V2, &pk.V3})
        in.ReadDouble(*v);
    in.ReadInt16In(pk.VolumeUnit, 0, 1, "a volume unit");
    for (double* v : {&pk.K10, &pk.K12, &pk.K21, &pk.K13, &pk.K31})
        in.ReadDouble(*v);
    in.ReadInt16In(pk.RateUnit, 0, 2, "a rate-constant unit");

    BindingParamsRecord& b = s.BindingParams;
    in.ReadInt16In(b.Scheme, 0, 1, "the binding scheme");
    for (double* v : {&b.LangmuirPsc, &b.LangmuirQsc, &b.LangmuirPvs, &b.LangmuirQvs, &b.FreundlichKsc,
                      &b.FreundlichExpSc, &b.FreundlichKvs, &b.FreundlichExpVs})
        in.ReadDouble(*v);

    MetabolismParamsRecord& me = s.MetabolismParams;
    in.ReadInt16In(me.Kinetics, 0, 1, "the metabolism kinetics");
    in.ReadInt16In(me.HasDrugC, 0, 1, "the drug C flag");
    for (double* v : {&me.VmaxAB, &me.KmAB, &me.VmaxBC, &me.KmBC, &me.RateAB, &me.RateBC, &me.EnzymeDecay})
        in.ReadDouble(*v);
    in.ReadInt16In(me.EnzymeDistribution, 0, 1, "the enzyme distribution");
    in.ReadDouble(me.MaxActivityDepth);
    in.ReadInt16In(me.Inhibition, 0, 3, "the inhibition type");
    in.ReadDouble(me.InhibitorConc);
    in.ReadDouble(me.InhibitionConst);

    MetaboliteParamsRecord& mp = s.MetaboliteParams;
    for (int d = 0; d < 2; ++d) {
        in.ReadDouble(mp.Dsc[d]);
        in.ReadDouble(mp.Dvs[d]);
        in.ReadDouble(mp.Ksc[d]);
    }
    for (double* v : {&mp.V1[0], &mp.V2[0], &mp.V3[0]})
        in.ReadDouble(*v);
    in.ReadInt16In(mp.VolumeUnit, 0, 1, "a volume unit");
    for (double* v : {&mp.K10[0], &mp.K12[0], &mp.K21[0], &mp.K13[0], &mp.K31[0]})
        in.ReadDouble(*v);
    in.ReadInt16In(mp.RateUnit, 0, 2, "a rate-constant unit");
    for (double* v : {&mp.V1[1], &mp.V2[1], &mp.V3[1], &mp.K10[1], &mp.K12[1], &mp.K21[1], &mp.K13[1], &mp.K31[1]})
        in.ReadDouble(*v);
    in.ReadInt16In(mp.BindingScheme[0], 0, 1, "a binding scheme");
    in.ReadInt16In(mp.BindingScheme[1], 0, 1, "a binding scheme");
    for (int d = 0; d < 2; ++d)
        for (double* v : {&mp.LangmuirPsc[d], &mp.LangmuirQsc[d], &mp.LangmuirPvs[d], &mp.LangmuirQvs[d]})
            in.ReadDouble(*v);
    for (int d = 0; d < 2; ++d)
        for (double* v : {&mp.FreundlichKsc[d], &mp.FreundlichExpSc[d], &mp.FreundlichKvs[d], &mp.FreundlichExpVs[d]})
            in.ReadDouble(*v);

    IontoParamsRecord& io = s.IontoParams;
    for (int i = 0; i < 3; ++i)
        in.ReadInt16In(io.TimeUnit[i], 0, 1, "an iontophoresis time unit");
    for (int i = 0; i < 3; ++i)
        in.ReadDouble(io.Time[i]);
    in.ReadDouble(io.Potential);
    in.ReadInt16In(io.PotentialMode, 0, 1, "the potential mode");
    in.ReadDouble(io.Charge);
    in.ReadDouble(io.PecletSc);
    in.ReadDouble(io.PecletVs);

    PdParamsRecord& pd = s.PdParams;
    in.ReadInt16In(pd.EffectiveDrug, 0, 2, "the effective drug");
    in.ReadInt16In(pd.PkPdModel, 0, 2, "the PK/PD model");
    in.ReadInt16In(pd.Equation, 0, 3, "the PD equation");
    in.ReadTextLine(s.EffectUnitText);
    for (double* v : {&pd.Slope, &pd.E0, &pd.Emax, &pd.EC50, &pd.Hill, &pd.K1e, &pd.Ke0, &pd.Kin, &pd.Kout, &pd.IC50})
        in.ReadDouble(*v);
    if (!in.Ok())
        return false;

    ClearResultArrays(s);
    if (headerOnly)
        return true;

    qint16 mesh = 0;
    qint16 last = 0;
    in.ReadInt16In(mesh, 0, kMaxMeshCount, "the mesh count");
    in.ReadDouble(s.OutputInterval);
    in.ReadInt16In(last, 0, 32767, "the last output time index");
    in.ReadInt16In(s.AmountUnit, 0, 2, "the amount unit");
    in.ReadInt16In(s.BloodConcUnit, 0, 3, "the blood concentration unit");
    in.ReadInt16In(s.SkinConcUnit, 0, 2, "the skin concentration unit");
    in.ReadInt16In(s.DepthUnit, 0, 2, "the depth unit");
    // A file written without results (before a run, or after a stopped one) ends
    // here; any other file must hold the whole block its run grid announces.
    const bool hasBlock = !in.AtEnd();
    if (hasBlock && !in.CanHold((last + 1LL) * ItemsPerOutputTime(mesh) + kMaximaItems, "the results block"))
        return false;
    if (!in.Ok())
        return false;
    s.MeshCount = mesh;
    if (!hasBlock) {
        // No results: nothing is sized from the run grid the file announces.
        ClearResultArrays(s);
        return true;
    }
    s.LastTimeIndex = last;

    const std::size_t times = std::size_t(last) + 1;
    const std::size_t nodes = std::size_t(mesh) + 3;
    for (std::vector<double>* v : TimeCourses(s))
        v->resize(times);
    const auto profiles = Profiles(s);
    ResultLinesTarget target{times, std::size_t(mesh) + 1, {}, {}};
    const auto courses = TimeCourses(s);
    for (std::size_t c = 0; c < target.Courses.size(); ++c)
        target.Courses[c] = courses[c]->data();
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        // Nodes 0 .. M are read; the two nodes the file does not carry are 0.
        profiles[p]->ResizeForOverwrite(nodes, times);
        target.Profiles[p] = profiles[p]->MutableData();
        std::fill(target.Profiles[p] + (nodes - 2) * times, target.Profiles[p] + nodes * times, 0.0);
    }

    // Every line of the block holds exactly its items and nothing but blank lines follow it:
    // a block that does not end where its run grid says would otherwise be read into the wrong
    // fields (surplus time rows as the maxima).
    double row[9];
    if (const std::optional<ResultLinesEnd> read = ReadResultLines(in.Rest(), target)) {
        in.Skip(read->Bytes, read->Lines);
    } else {
        for (std::size_t j = 0; j < times; ++j) {
            if (!in.ReadNumberLine(std::span(row, 9), kTimeRow))
                return false;
            for (std::size_t c = 0; c < target.Courses.size(); ++c)
                target.Courses[c][j] = row[c];
            for (std::size_t k = 0; k + 2 < nodes; ++k) {
                if (!in.ReadNumberLine(std::span(row, 7), kDepthRow))
                    return false;
                for (std::size_t p = 0; p < target.Profiles.size(); ++p)
                    target.Profiles[p][k * times + j] = row[p];
            }
        }
    }
    std::array<double, 16> maxima{};
    in.ReadNumberLine(std::span(maxima).subspan(0, 7), kMaximaRow);
    in.ReadNumberLine(std::span(maxima).subspan(7, 7), kMaximaRow);
    in.ReadNumberLine(std::span(maxima).subspan(14, 2), kMaximaRow);
    for (std::size_t d = 0; d < 3 && in.ReadNumberLine(std::span(row, 3), kPeakRow); ++d) {
        s.TmaxValues[d] = row[0];
        s.CmaxValues[d] = row[1];
        s.AucTotalValues[d] = row[2];
    }
    for (std::size_t j = 0; j < times && in.ReadNumberLine(std::span(row, 3), kCumulativeAucRow); ++j) {
        s.CumAucA[j] = row[0];
        s.CumAucB[j] = row[1];
        s.CumAucC[j] = row[2];
    }
    if (!in.ReadEnd("the results block"))
        return false;
    const auto kept = BlockMaxima(s);
    for (std::size_t i = 0; i < kept.size(); ++i)
        *kept[i] = maxima[i];
    // A file of one output time keeps no results (its block holds this program's zeros or the
    // engine's time 0): the block is checked but not kept, and the case has one zero output time.
    if (last == 0) {
        ClearResultArrays(s);
        for (double* v : kept)
            *v = 0;
    }
    return true;
}