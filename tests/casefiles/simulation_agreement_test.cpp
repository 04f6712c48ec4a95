// A simulation run end to end: the program writes the working model file with its own
// writer, the engine library runs it and appends its results, the program reads the file
// back with its own reader. The results are checked against closed forms of skin
// diffusion and against the relations every results block must satisfy.
#include "agreement_host.h"
#include "defaults.h"
#include "modelfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using agreement::DefaultCase;

int32_t IgnoreProgress(int32_t) { return 0; }
int32_t IgnoreStep(double) { return 0; }

// What the Calculation Start command does: the model type and the output count for the
// coming run, the working file without results, the engine, the file read back into a
// fresh state (so that every value below came from the file).
ModelState RunSimulation(ModelState s)
{
    ModelChoiceRecord& mc = s.ModelChoice;
    mc.ModelType = qint16(2 * mc.Formulation + mc.SkinLayers);
    s.LastTimeIndex = qint16(std::trunc(s.Schedule.CalcLength * 3600 / s.OutputInterval));
    const QString path = s.TempFolder + QStringLiteral("/pmsdtemp.txt");
    const FileResult written = WriteModelFile(s, path, false);
    EXPECT_TRUE(written.ok) << written.message.toStdString();
    const agreement::Engine& engine = agreement::BoundEngine();
    if (engine.calc == nullptr)
        return s;
    EXPECT_EQ(engine.calc(IgnoreProgress, IgnoreStep), 0);
    ModelState back;
    qint16 dataType = -1;
    const FileResult read = ReadModelFile(back, path, dataType, false);
    EXPECT_TRUE(read.ok) << read.message.toStdString();
    return back;
}

double Largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

double LargestNode(const Array2D<double>& profile, std::size_t mesh)
{
    double largest = 0;
    for (std::size_t k = 0; k <= mesh; ++k)
        for (std::size_t j = 0; j < profile.Extent1(); ++j)
            largest = std::max(largest, profile(k, j));
    return largest;
}

// What every results block must satisfy: its output grid, its maxima, Tmax and Cmax on
// the stored blood curve, and the cumulative AUC as the linear trapezoid of that curve.
// The engine writes six significant digits, hence the relative tolerances.
void ExpectConsistentResults(const ModelState& r, const ModelState& written)
{
    const int last = int(std::trunc(written.Schedule.CalcLength * 3600 / written.OutputInterval));
    ASSERT_EQ(r.LastTimeIndex, last);
    ASSERT_EQ(r.MeshCount, written.MeshCount);
    const std::size_t times = std::size_t(last) + 1;
    ASSERT_EQ(r.TimePoints.size(), times);
    ASSERT_EQ(r.FormulationProfileA.Extent0(), std::size_t(r.MeshCount) + 3);
    ASSERT_EQ(r.SkinProfileA.Extent1(), times);
    for (std::size_t j = 0; j < times; ++j)
        ASSERT_NEAR(r.TimePoints[j], j * written.OutputInterval / 3600, 1e-5 * last) << j;
    EXPECT_DOUBLE_EQ(r.ResultMaxima.Time, r.TimePoints.back());

    const std::vector<double>* amount[] = {&r.AmountA, &r.AmountB, &r.AmountC};
    const std::vector<double>* blood[] = {&r.BloodConcA, &r.BloodConcB, &r.BloodConcC};
    const std::vector<double>* auc[] = {&r.CumAucA, &r.CumAucB, &r.CumAucC};
    const double amountMax[] = {r.ResultMaxima.AmountA, r.ResultMaxima.AmountB, r.ResultMaxima.AmountC};
    const double bloodMax[] = {r.ResultMaxima.BloodConcA, r.ResultMaxima.BloodConcB, r.ResultMaxima.BloodConcC};
    const Array2D<double>* skin[] = {&r.SkinProfileA, &r.SkinProfileB, &r.SkinProfileC};
    const double skinMax[] = {r.ResultMaxima.SkinConcA, r.ResultMaxima.SkinConcB, r.ResultMaxima.SkinConcC};
    const std::size_t mesh = std::size_t(r.MeshCount);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);  // 0 drug A, 1 drug B, 2 drug C
        EXPECT_DOUBLE_EQ(amountMax[d], Largest(*amount[d]));
        EXPECT_DOUBLE_EQ(bloodMax[d], Largest(*blood[d]));
        EXPECT_DOUBLE_EQ(skinMax[d], LargestNode(*skin[d], mesh));
        EXPECT_DOUBLE_EQ(r.CmaxValues[d], Largest(*blood[d]));
        const auto tmax = std::find(r.TimePoints.begin(), r.TimePoints.end(), r.TmaxValues[d]);
        ASSERT_NE(tmax, r.TimePoints.end());
        EXPECT_DOUBLE_EQ((*blood[d])[std::size_t(tmax - r.TimePoints.begin())], r.CmaxValues[d]);
        double trapezoid = 0;
        const double scale = std::max(1e-300, std::abs(auc[d]->back()));
        EXPECT_EQ((*auc[d])[0], 0.0);
        for (std::size_t j = 1; j < times; ++j) {
            trapezoid += (r.TimePoints[j] - r.TimePoints[j - 1]) * ((*blood[d])[j - 1] + (*blood[d])[j]) / 2;
            ASSERT_NEAR((*auc[d])[j], trapezoid, 2e-5 * scale) << j;
        }
        EXPECT_DOUBLE_EQ(r.AucTotalValues[d], auc[d]->back());
        EXPECT_EQ((*amount[d])[0], 0.0);
    }
    EXPECT_DOUBLE_EQ(r.ResultMaxima.FormulationConcA, LargestNode(r.FormulationProfileA, mesh));
    EXPECT_DOUBLE_EQ(r.ResultMaxima.ViableConcA, LargestNode(r.ViableProfileA, mesh));
    EXPECT_DOUBLE_EQ(r.ResultMaxima.EffectSiteConc, Largest(r.EffectSiteConc));
    EXPECT_DOUBLE_EQ(r.ResultMaxima.Effect, Largest(r.EffectValues));
}

// Least-squares line of a cumulative amount over the output times from `fromHour` to
// `toHour`: slope [mcg/cm2/h] and the lag time where it crosses zero [h].
struct SteadyLine {
    double flux = 0;
    double lag = 0;
};
SteadyLine LateLine(const ModelState& r, const std::vector<double>& amount, double fromHour, double toHour)
{
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t j = 0; j < r.TimePoints.size(); ++j) {
        const double t = r.TimePoints[j];
        if (t < fromHour - 1e-9 || t > toHour + 1e-9)
            continue;
        n += 1;
        sx += t;
        sy += amount[j];
        sxx += t * t;
        sxy += t * amount[j];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    return {slope, -intercept / slope};
}

// Steady flux [mcg/cm2/h] and lag time [h] of a membrane of thickness `l` [cm] and
// diffusivity `d` [cm2/s] under a surface concentration `cs` [mcg/mL] with a sink below.
SteadyLine Membrane(double l, double d, double cs) { return {d * cs / l * 3600, l * l / (6 * d) / 3600}; }

// The same for the stratum corneum (l1, d1) on the viable skin (l2, d2) with the partition
// `ksc` (stratum corneum over viable skin): the laminate's series resistance and lag time.
SteadyLine Laminate(double l1, double d1, double l2, double d2, double ksc, double cs)
{
    const double r1 = l1 / d1;
    const double r2 = ksc * l2 / d2;
    const double lag = (l1 * l1 / d1 * (r1 / 6 + r2 / 2) + l2 * l2 / d2 * (r1 / 2 + r2 / 6)) / (r1 + r2);
    return {cs / (r1 + r2) * 3600, lag / 3600};
}

// A one-layer constant-delivery case applied for the whole calculation.
ModelState OneLayerCase(double hours)
{
    ModelState s = DefaultCase();
    s.ModelChoice.SkinLayers = 1;
    s.Schedule.CalcLength = hours;
    s.Schedule.RemoveTime = {hours};
    return s;
}

TEST(SimulationAgreement, DefaultCaseMatchesTheLaminateAndTheBodyBalance)
{
    const ModelState s = DefaultCase();
    const ModelState r = RunSimulation(s);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, s));
    EXPECT_EQ(r.TimePoints.size(), 49u);  // 48 h every 3600 s
    // Header, the section with one dose and 49 surface ratios, then per output time one
    // line and 11 node lines, the maxima, three per-drug lines and the cumulative AUC.
    EXPECT_EQ(agreement::CrLfLines(s.TempFolder + QStringLiteral("/pmsdtemp.txt")),
              3 + 43 + 1 + 49 + 49 * 12 + 3 + 3 + 49);
    // The engine appended after the program's lines and changed none of them.
    EXPECT_TRUE(r.ModelChoice == s.ModelChoice);
    EXPECT_TRUE(r.SkinParams == s.SkinParams);
    EXPECT_EQ(r.Schedule.RemoveTime, s.Schedule.RemoveTime);
    EXPECT_EQ(r.Schedule.Size, s.Schedule.Size);
    EXPECT_TRUE(r.PdParams == s.PdParams);
    EXPECT_EQ(r.CaseComment, s.CaseComment);

    // Steady state through the stratum corneum on the viable skin, before the removal at 24 h.
    const SkinParamsRecord& k = s.SkinParams;
    const SteadyLine truth = Laminate(k.Thickness1, k.Dsc, k.DermalDepth - k.Thickness1, k.Dvs, k.Ksc, k.SurfaceConc);
    const SteadyLine line = LateLine(r, r.AmountA, 18, 24);
    EXPECT_NEAR(line.flux, truth.flux, 0.01 * truth.flux);
    // The ten-division mesh sees the lag about 2 % early (1.8 %; 0.5 % with 50 divisions).
    EXPECT_NEAR(line.lag, truth.lag, 0.025 * truth.lag);
    for (std::size_t j = 1; j <= 24; ++j)
        EXPECT_DOUBLE_EQ(r.SkinProfileA(0, j), k.SurfaceConc) << j;  // the surface while applied

    // One compartment: V1 C(T) = area Q(T) - V1 K10 (integral of C), K10 in 1/s, AUC in h.
    const PkParamsRecord& pk = s.PkParams;
    const double absorbed = s.Schedule.Size[0] * r.AmountA.back();
    const double balance = pk.V1 * r.BloodConcA.back() + pk.V1 * pk.K10 * 3600 * r.CumAucA.back();
    EXPECT_NEAR(balance, absorbed, 2e-3 * absorbed);
}

TEST(SimulationAgreement, OneLayerFluxAndLagOnAFinerGrid)
{
    ModelState s = OneLayerCase(48);
    s.CalcOptions.IntervalIndex = 1;  // 1800 s
    s.CalcOptions.MeshIndex = 1;      // 20 divisions
    ApplyCalcOptions(s);
    const ModelState r = RunSimulation(s);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, s));
    EXPECT_EQ(r.TimePoints.size(), 97u);
    EXPECT_EQ(r.SkinProfileA.Extent0(), 23u);
    const SkinParamsRecord& k = s.SkinParams;
    const SteadyLine truth = Membrane(k.Thickness1, k.Dsc, k.SurfaceConc);
    const SteadyLine line = LateLine(r, r.AmountA, 24, 48);
    EXPECT_NEAR(line.flux, truth.flux, 0.005 * truth.flux);
    EXPECT_NEAR(line.lag, truth.lag, 0.01 * truth.lag);
    EXPECT_EQ(LargestNode(r.ViableProfileA, 20), 0.0);  // a one-layer model has no viable skin
    EXPECT_EQ(Largest(r.AmountB), 0.0);
}

TEST(SimulationAgreement, OtherUnitsGiveTheSameRun)
{
    // The default case, and a one-layer case with iontophoresis and the metabolites B and
    // C, each also written with the same values in other units.
    ModelState plain = DefaultCase();
    ModelState units = plain;
    units.SkinParams.Thickness1 = 20;  // mcm
    units.SkinParams.Thickness1Unit = 2;
    units.SkinParams.DermalDepth = 0.2;  // mm
    units.SkinParams.DermalDepthUnit = 1;
    units.SkinParams.SurfaceConc = 10;  // mg/mL
    units.SkinParams.SurfaceConcUnit = 1;
    units.PkParams.V1 = 100;  // L
    units.PkParams.VolumeUnit = 0;
    units.PkParams.K10 = 0.072;  // 1/h
    units.PkParams.RateUnit = 0;

    ModelState options = OneLayerCase(48);
    options.ModelChoice.Iontophoresis = 1;
    options.IontoParams.Time = {2, 4, 12, 0};  // h
    options.ModelChoice.Metabolism = 1;
    options.MetabolismParams.Kinetics = 1;
    options.MetabolismParams.RateAB = 1e-5;
    options.MetabolismParams.RateBC = 1e-5;
    ModelState optionUnits = options;
    optionUnits.IontoParams.TimeUnit = {1, 1, 1, 0};  // min
    optionUnits.IontoParams.Time = {120, 240, 720, 0};
    MetaboliteParamsRecord& m = optionUnits.MetaboliteParams;
    m.V1 = {100, 100};  // L, for B and C alike
    m.VolumeUnit = 0;
    m.K10 = {0.072, 0.072};  // 1/h
    m.RateUnit = 0;

    const std::pair<const ModelState*, const ModelState*> pairs[] = {{&plain, &units}, {&options, &optionUnits}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(first == &plain ? "default" : "options");
        const ModelState r = RunSimulation(*first);
        const ModelState u = RunSimulation(*second);
        const std::vector<double> ModelState::*courses[] = {&ModelState::AmountA,    &ModelState::AmountB,
                                                            &ModelState::AmountC,    &ModelState::BloodConcA,
                                                            &ModelState::BloodConcB, &ModelState::BloodConcC};
        for (const auto course : courses) {
            ASSERT_EQ((u.*course).size(), (r.*course).size());
            for (std::size_t j = 0; j < (r.*course).size(); ++j)
                ASSERT_NEAR((u.*course)[j], (r.*course)[j], 2e-5 * (r.*course)[j]) << j;
        }
        EXPECT_NEAR(u.SkinProfileA(0, 1), 10000, 1e-6);  // concentrations come back in mcg/mL
    }
    // The options took part: drug C formed, and the current drove more drug through.
    ModelState passive = options;
    passive.ModelChoice.Iontophoresis = 0;
    const ModelState driven = RunSimulation(options);
    EXPECT_GT(driven.AmountC.back(), 0.0);
    EXPECT_GT(driven.AmountA.back(), 1.05 * RunSimulation(passive).AmountA.back());
}

TEST(SimulationAgreement, SurfaceRatioStepsSuperposeMembraneResponses)
{
    // Cs for 12 h, then half of it: the response to a step down of Cs/2 at 12 h is added.
    ModelState s = OneLayerCase(48);
    SkinParamsRecord& k = s.SkinParams;
    k.SurfaceConcVaries = 1;
    k.SurfaceConcStep = 720;  // min
    k.SurfaceConcCount = 2;
    k.SurfaceConcRatio = {1, 0.5, 0.5};
    const ModelState r = RunSimulation(s);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, s));
    const SteadyLine m = Membrane(k.Thickness1, k.Dsc, k.SurfaceConc);
    const double expected = m.flux * (48 - m.lag) - 0.5 * m.flux * (36 - m.lag);
    EXPECT_NEAR(r.AmountA.back(), expected, 0.01 * expected);
    EXPECT_DOUBLE_EQ(r.SkinProfileA(0, 11), k.SurfaceConc);  // the step starts at 12 h itself
    EXPECT_DOUBLE_EQ(r.SkinProfileA(0, 12), k.SurfaceConc / 2);
}

TEST(SimulationAgreement, LongTextLinesKeepTheEngineInStep)
{
    // A Japanese comment of 120 characters (360 bytes) and an effect unit at the limit of
    // 256 characters, in two-byte characters after a blank; a line the engine read short or
    // long would shift every later item.
    const QString japanese = QString::fromUtf8("\xE7\xB5\x8C\xE7\x9A\xAE\xE5\x90\xB8\xE5\x8F\x8E");
    ModelState s = OneLayerCase(48);
    s.CaseComment = japanese.repeated(30);
    s.EffectUnitText = QStringLiteral(" ") + QString(300, QChar(0xE9));
    const ModelState r = RunSimulation(s);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, s));
    EXPECT_EQ(r.CaseComment, japanese.repeated(30));
    EXPECT_EQ(r.EffectUnitText, QStringLiteral(" ") + QString(255, QChar(0xE9)));
    const SteadyLine truth = Membrane(s.SkinParams.Thickness1, s.SkinParams.Dsc, s.SkinParams.SurfaceConc);
    EXPECT_NEAR(LateLine(r, r.AmountA, 24, 48).flux, truth.flux, 0.01 * truth.flux);
}

// Sum of a profile over the nodes first..last at output time j.
double NodeSum(const Array2D<double>& profile, std::size_t first, std::size_t last, std::size_t j)
{
    double sum = 0;
    for (std::size_t k = first; k <= last; ++k)
        sum += profile(k, j);
    return sum;
}

TEST(SimulationAgreement, FormulationsKeepTheirDrugAccountedFor)
{
    // What left the formulation is in the skin or has permeated, at every output time.
    // A matrix holds its drug by the trapezoid rule over its thickness and shares its surface
    // node with the skin's half interval, in partition equilibrium; the skin holds its drug
    // by the trapezoid rule too (its inner node is the sink). A vehicle is one well-stirred
    // volume; the skin's surface node follows it through the partition and holds nothing.
    for (const qint16 formulation : {qint16(1), qint16(3)}) {  // dissolved matrix, vehicle
        SCOPED_TRACE(formulation);
        ModelState s = OneLayerCase(48);
        s.ModelChoice.Formulation = formulation;
        FormulationParamsRecord& f = s.FormulationParams;
        f.Thickness = 0.05;  // mm
        f.ThicknessUnit = 1;
        f.Diffusivity = 1e-9;
        f.Partition = 2;
        f.InitialConc = 10;  // mg/mL
        f.InitialConcUnit = 1;
        f.VehicleVolume = 1;  // mL
        const ModelState r = RunSimulation(s);
        ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, s));
        const std::size_t mesh = std::size_t(r.MeshCount);
        const double initial = 10000;            // mcg/mL
        const double matrixStep = 0.005 / mesh;  // cm
        const double skinStep = s.SkinParams.Thickness1 / mesh;
        for (const std::size_t j : {std::size_t(0), std::size_t(6), std::size_t(48)}) {
            SCOPED_TRACE(j);
            const double surface = r.FormulationProfileA(mesh, j);  // the skin side
            if (j > 0) {  // at 0 h only a vehicle shows its surface (the record of time 0)
                EXPECT_NEAR(r.SkinProfileA(0, j), surface / f.Partition, 1e-5 * surface);
            }
            const double skinSurface = formulation == 1 ? r.SkinProfileA(0, j) / 2 : 0.0;
            const double gained = skinStep * (skinSurface + NodeSum(r.SkinProfileA, 1, mesh - 1, j)) + r.AmountA[j];
            const double matrixEnds = (r.FormulationProfileA(0, j) + surface) / 2;
            const double lost =
                formulation == 1
                    ? matrixStep * (mesh * initial - NodeSum(r.FormulationProfileA, 0, mesh, j) + matrixEnds)
                    : (initial - surface) * f.VehicleVolume / s.Schedule.Size[0];
            EXPECT_NEAR(gained, lost, 2e-3 * std::max(lost, 1.0));  // mcg/cm2
        }
    }
}

TEST(SimulationAgreement, LinearBindingMultipliesTheLagOnly)
{
    ModelState s = OneLayerCase(48);
    s.ModelChoice.Binding = 1;
    s.BindingParams.Scheme = 1;  // Freundlich with exponent 1: a linear isotherm
    s.BindingParams.FreundlichKsc = 1;
    s.BindingParams.FreundlichExpSc = 1;
    const ModelState r = RunSimulation(s);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, s));
    const SkinParamsRecord& k = s.SkinParams;
    const SteadyLine free = Membrane(k.Thickness1, k.Dsc, k.SurfaceConc);
    const SteadyLine line = LateLine(r, r.AmountA, 36, 48);
    EXPECT_NEAR(line.flux, free.flux, 0.01 * free.flux);
    EXPECT_NEAR(line.lag, 2 * free.lag, 0.02 * 2 * free.lag);
}

TEST(SimulationAgreement, FirstOrderMetabolismSplitsTheSteadyFlux)
{
    ModelState s = OneLayerCase(48);
    const SkinParamsRecord& k = s.SkinParams;
    s.ModelChoice.Metabolism = 1;
    s.MetabolismParams.Kinetics = 1;                                    // first order
    s.MetabolismParams.RateAB = k.Dsc / (k.Thickness1 * k.Thickness1);  // Thiele modulus 1
    const ModelState r = RunSimulation(s);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, s));
    // Steady state of c'' = c with c(0) = 1, c(1) = 0: drug A leaves with 1/sinh(1) of the
    // free flux; A + B diffuse freely (same diffusivity), so B carries the rest.
    const double free = Membrane(k.Thickness1, k.Dsc, k.SurfaceConc).flux;
    const double fluxA = free / std::sinh(1.0);
    EXPECT_NEAR(LateLine(r, r.AmountA, 24, 48).flux, fluxA, 0.01 * fluxA);
    EXPECT_NEAR(LateLine(r, r.AmountB, 24, 48).flux, free - fluxA, 0.02 * (free - fluxA));
    EXPECT_EQ(Largest(r.AmountC), 0.0);  // no step B to C
}

TEST(SimulationAgreement, EffectFollowsTheStoredConcentrations)
{
    struct Row {
        qint16 model;
        qint16 equation;
    };
    for (const Row row : {Row{0, 2}, Row{1, 0}}) {
        SCOPED_TRACE(row.model);
        ModelState s = DefaultCase();
        s.Schedule.CalcLength = 30.5;  // not a whole number of output intervals: N = 30
        s.ModelChoice.Pharmacodynamics = 1;
        PdParamsRecord& pd = s.PdParams;
        pd.PkPdModel = row.model;
        pd.Equation = row.equation;
        pd.E0 = 5;
        pd.Slope = 1000;
        pd.Emax = 100;
        pd.EC50 = 0.002;
        pd.Hill = 2;
        pd.K1e = 1e-4;
        pd.Ke0 = 2e-4;
        const ModelState r = RunSimulation(s);
        ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, s));
        ASSERT_EQ(r.EffectValues.size(), 31u);
        EXPECT_EQ(r.EffectValues[0], pd.E0);
        for (std::size_t j = 0; j < r.EffectValues.size(); ++j) {
            double expected = 0;
            if (row.model == 0) {  // direct sigmoid Emax on the blood concentration
                const double c = std::pow(r.BloodConcA[j], pd.Hill);
                expected = pd.E0 + pd.Emax * c / (std::pow(pd.EC50, pd.Hill) + c);
            } else {  // linear on the effect-site concentration
                expected = pd.E0 + pd.Slope * r.EffectSiteConc[j];
            }
            ASSERT_NEAR(r.EffectValues[j], expected, 2e-5 * std::abs(expected)) << j;
        }
        if (row.model == 1) {
            // Effect compartment: Ce(T) = K1e (integral of C) - Ke0 (integral of Ce), in s.
            double integralCe = 0;
            for (std::size_t j = 1; j < r.EffectSiteConc.size(); ++j)
                integralCe += (r.EffectSiteConc[j - 1] + r.EffectSiteConc[j]) / 2;
            const double gained = pd.K1e * 3600 * r.CumAucA.back();
            EXPECT_NEAR(r.EffectSiteConc.back() + pd.Ke0 * 3600 * integralCe, gained, 0.01 * gained);
        }
    }
}

TEST(SimulationAgreement, DosesInMinutesSuperposeOnTheOutputGrid)
{
    ModelState single = OneLayerCase(72);
    single.Schedule.TimeUnit = 1;  // minutes
    single.Schedule.RemoveTime = {72 * 60};
    ModelState several = single;
    ScheduleRecord& sc = several.Schedule;
    sc.DoseCount = 3;
    sc.ApplyTime = {0, 24 * 60, 48 * 60};
    sc.RemoveTime.assign(3, 72 * 60);
    sc.Size.assign(3, single.Schedule.Size[0]);
    const ModelState one = RunSimulation(single);
    const ModelState r = RunSimulation(several);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistentResults(r, several));
    ASSERT_EQ(one.BloodConcA.size(), 73u);

    // Each application adds its own curve from its own output offset on.
    for (std::size_t j = 0; j < 73; ++j) {
        double blood = 0;
        double amount = 0;
        for (std::size_t offset = 0; offset <= j && offset <= 48; offset += 24) {
            blood += one.BloodConcA[j - offset];
            amount += one.AmountA[j - offset];
        }
        ASSERT_NEAR(r.BloodConcA[j], blood, 2e-5 * blood + 1e-300) << j;
        ASSERT_NEAR(r.AmountA[j], amount, 2e-5 * amount + 1e-300) << j;
    }
    // And the three steady lines of the membrane add up at the end.
    const SkinParamsRecord& k = single.SkinParams;
    const SteadyLine m = Membrane(k.Thickness1, k.Dsc, k.SurfaceConc);
    const double expected = m.flux * ((72 - m.lag) + (48 - m.lag) + (24 - m.lag));
    EXPECT_NEAR(r.AmountA.back(), expected, 0.01 * expected);
}

}  // namespace
