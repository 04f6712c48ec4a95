// Every exchange file end to end: the program writes it with its own writer, the engine
// library's export appends its results, the program reads the whole file back with its
// own reader. The results are checked against closed forms.
#include "agreement_host.h"
#include "exchangefiles.h"
#include "modelfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using agreement::BoundEngine;
using agreement::DefaultCase;
using std::numbers::pi;

// The engine writes six significant digits.
constexpr double kSixDigits = 1e-5;

void ExpectOk(const FileResult& result) { EXPECT_TRUE(result.ok) << result.message.toStdString(); }

// Lines of exchange file `name` once the engine has appended to it.
int Lines(const ModelState& s, const char* name) { return agreement::CrLfLines(ExchangeFilePath(s, name)); }

// Cumulative amount [mcg/cm2] through a membrane of thickness l [cm] and diffusivity d
// [cm2/s] at t hours under the surface concentration cs [mcg/mL] with a sink below, from
// an empty start: the time-lag solution.
double MembraneAmount(double t, double l, double d, double cs)
{
    const double tau = d * t * 3600 / (l * l);
    double series = 0;
    for (int n = 1; n <= 200; ++n)
        series += (n % 2 ? -1.0 : 1.0) / (n * n) * std::exp(-d * n * n * pi * pi * t * 3600 / (l * l));
    return l * cs * (tau - 1.0 / 6 - 2 / (pi * pi) * series);
}

// Alternating deviations of `size` (relative), so that a fit has a residual to minimise.
double Scatter(std::size_t i, double size) { return 1 + (i % 2 ? size : -size); }

TEST(ExchangeAgreement, PkAucUsesTheLogTrapezoidOnFallingData)
{
    // A rise from 2 at 0.5 h to 10 at 1 h, then an exponential decline at 0.3/h.
    ModelState s = DefaultCase();
    s.LastTimeIndex = 12;
    s.TimePoints = {0.5};
    s.BloodConcA = {2};
    for (int i = 1; i <= 12; ++i) {
        s.TimePoints.push_back(i);
        s.BloodConcA.push_back(10 * std::exp(-0.3 * (i - 1)));
    }
    const ModelState written = s;
    ExpectOk(WritePkAucExchange(s));
    BoundEngine().pkAuc();
    EXPECT_EQ(Lines(s, kPkAucExchangeFile), 1 + 13 + 13);
    ExpectOk(ReadPkAucExchange(s));
    EXPECT_EQ(s.TimePoints, written.TimePoints);
    EXPECT_EQ(s.BloodConcA, written.BloodConcA);
    ASSERT_EQ(s.CumAucA.size(), 13u);
    EXPECT_TRUE(PkAucAnalysed(s));
    const double triangle = 0.5 * 2 * 0.5;   // from the origin to the first point
    const double rise = 0.5 * (2 + 10) / 2;  // linear up to 1 h
    EXPECT_NEAR(s.CumAucA[0], triangle, kSixDigits * triangle);
    for (std::size_t i = 1; i <= 12; ++i) {
        // The logarithmic trapezoid is exact on an exponential.
        const double expected = triangle + rise + 10 / 0.3 * (1 - std::exp(-0.3 * (double(i) - 1)));
        EXPECT_NEAR(s.CumAucA[i], expected, kSixDigits * expected) << i;
    }
}

// Data that cannot be analysed come back marked, so the program never shows them as an
// area or a course; data that can are never marked.
TEST(ExchangeAgreement, UnanalysableAucAndCsCourseAreMarked)
{
    ModelState s = DefaultCase();
    s.LastTimeIndex = 2;
    s.TimePoints = {0, 2, 1};  // a time before the one preceding it
    s.BloodConcA = {1, 2, 3};
    ExpectOk(WritePkAucExchange(s));
    BoundEngine().pkAuc();
    ExpectOk(ReadPkAucExchange(s));
    EXPECT_FALSE(PkAucAnalysed(s));
    s.TimePoints = {0, 1, 2};
    s.BloodConcA = {0, 0, 0};  // no drug: a genuine area of 0
    ExpectOk(WritePkAucExchange(s));
    BoundEngine().pkAuc();
    ExpectOk(ReadPkAucExchange(s));
    EXPECT_TRUE(PkAucAnalysed(s));
    EXPECT_EQ(s.CumAucA, std::vector<double>(3, 0.0));

    s.LastTimeIndex = 1;  // two points leave no flux to follow
    s.TimePoints = {0, 2};
    s.AmountA = {0, 1};
    ExpectOk(WriteSkinPermExchange(s, 2));
    BoundEngine().surfaceProfile();
    ExpectOk(ReadSkinPermExchange(s, 2));
    EXPECT_EQ(s.CsCourseCount, 0);
    EXPECT_FALSE(CsCourseAnalysed(s));
    s.LastTimeIndex = 2;  // three points within 10 minutes: the course is the point 0, 1
    s.TimePoints = {0, 0.05, 0.1};
    s.AmountA = {0, 1, 1.5};
    ExpectOk(WriteSkinPermExchange(s, 2));
    BoundEngine().surfaceProfile();
    ExpectOk(ReadSkinPermExchange(s, 2));
    EXPECT_EQ(s.CsCourseCount, 0);
    EXPECT_TRUE(CsCourseAnalysed(s));
    EXPECT_EQ(s.AmountC[0], 1.0);
}

TEST(ExchangeAgreement, ManualRegressionOfMembraneData)
{
    const double l = 0.002, d = 5e-11, cs = 10000;  // flux 0.9 mcg/cm2/h, lag 3.7037 h
    ModelState s = DefaultCase();
    s.AnalysisLayers = 1;
    s.RegAutoMode = 0;
    s.RegPoints = 5;
    s.EstimationData.ThicknessSC = l;
    s.LastTimeIndex = 48;
    s.TimePoints.clear();
    s.AmountA.clear();
    for (int i = 0; i <= 48; ++i) {
        s.TimePoints.push_back(i);
        s.AmountA.push_back(MembraneAmount(i, l, d, cs));
    }
    const ModelState written = s;
    ExpectOk(WriteSkinPermExchange(s, 0));
    const int16_t intact = 0;
    BoundEngine().regression(&intact);
    // The program's 2 + 49 lines, the count, 45 rows and the window line.
    EXPECT_EQ(Lines(s, kSkinPermExchangeFile[0]), 2 + 49 + 1 + 45 + 1);
    ExpectOk(ReadSkinPermExchange(s, 0));
    EXPECT_EQ(s.AmountA, written.AmountA);
    EXPECT_EQ(s.EstimationData.ThicknessSC, l);
    ASSERT_EQ(s.RegWindowCount, 48 - 5 + 2);  // every window of five points
    EXPECT_EQ(s.RegStart, 0);
    EXPECT_EQ(s.RegPoints, 5);
    ASSERT_EQ(s.RegSlope.size(), 46u);
    const double flux = d * cs / l * 3600;
    const double lag = l * l / (6 * d) / 3600;
    EXPECT_NEAR(s.RegSlope[44], flux, kSixDigits * flux);  // the last window, at steady state
    EXPECT_NEAR(s.RegLagTime[44], lag, 1e-4 * lag);
    EXPECT_NEAR(s.RegIntercept[44], -flux * lag, 1e-4 * flux * lag);
    EXPECT_GT(s.RegRSquared[44], 0.99999);
    EXPECT_LT(s.RegLagTime[0], lag);  // the first window still climbs
}

TEST(ExchangeAgreement, AutomaticRegressionOfStrippedSkinData)
{
    const double l = 0.01, d = 1e-9, cs = 1000;  // flux 0.36 mcg/cm2/h, lag 4.63 h
    ModelState s = DefaultCase();
    s.RegAutoMode2 = 1;
    s.EstimationData.ThicknessSC = l;
    s.DataCount2 = 48;
    s.DataTime2.clear();
    s.AmountB.clear();
    for (int i = 0; i <= 48; ++i) {
        s.DataTime2.push_back(i);
        s.AmountB.push_back(MembraneAmount(i, l, d, cs));
    }
    ExpectOk(WriteSkinPermExchange(s, 1));
    const int16_t stripped = 1;
    BoundEngine().regression(&stripped);
    ExpectOk(ReadSkinPermExchange(s, 1));
    ASSERT_EQ(s.RegWindowCount2, 1);
    EXPECT_GE(s.RegPoints2, 3);
    EXPECT_LE(s.RegStart2 + s.RegPoints2 - 1, 48);
    const double flux = d * cs / l * 3600;
    const double lag = l * l / (6 * d) / 3600;
    EXPECT_NEAR(s.RegSlope2[0], flux, 0.005 * flux);
    EXPECT_NEAR(s.RegLagTime2[0], lag, 0.01 * lag);
    EXPECT_GT(s.RegRSquared2[0], 0.999);
}

TEST(ExchangeAgreement, SurfaceProfileFollowsTheLogFitOfLaterFluxes)
{
    ModelState s = DefaultCase();
    s.LastTimeIndex = 4;
    s.TimePoints = {0, 1, 2, 3, 4};
    s.AmountA = {0, 10, 20, 25, 27.5};
    ExpectOk(WriteSkinPermExchange(s, 2));
    BoundEngine().surfaceProfile();
    EXPECT_EQ(Lines(s, kSkinPermExchangeFile[2]), 1 + 5 + 1 + 25);
    ExpectOk(ReadSkinPermExchange(s, 2));
    // Fluxes 10, 10, 5, 2.5 at 0.5 .. 3.5 h: the peak is the first interval, the ratios
    // from it on 1, 1, 0.5, 0.25; their least-squares line of ln ratio against time:
    const double x[] = {0.5, 1.5, 2.5, 3.5};
    const double y[] = {0, 0, std::log(0.5), std::log(0.25)};
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < 4; ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double slope = (4 * sxy - sx * sy) / (4 * sxx - sx * sx);
    const double a = std::exp((sy - slope * sx) / 4);
    ASSERT_EQ(s.CsCourseCount, 24);  // every 10 min up to 4 h
    EXPECT_TRUE(CsCourseAnalysed(s));
    ASSERT_EQ(s.AmountC.size(), 25u);
    for (std::size_t k = 0; k <= 24; ++k) {
        const double g = double(k) / 6;
        EXPECT_NEAR(s.CsCourseTime[k], g, kSixDigits * g) << k;
        // 1 up to the peak's grid point (0.5 h), then the decline, never above 1.
        const double expected = k <= 3 ? 1 : std::min(1.0, a * std::exp(slope * g));
        EXPECT_NEAR(s.AmountC[k], expected, kSixDigits * expected) << k;
    }
}

TEST(ExchangeAgreement, InVitroParametersInvertTheTimeLagRelations)
{
    // Stratum corneum on viable skin: intact skin is the laminate, stripped skin the viable
    // layer alone under the concentration in equilibrium with the same vehicle.
    const double h = 0.002, whole = 0.02, dsc = 5e-11, dvs = 5e-8, ksc = 5, cs = 10000;
    const double l2 = whole - h;
    const double r1 = h / dsc, r2 = ksc * l2 / dvs;
    ModelState s = DefaultCase();
    EstimationDataRecord& e = s.EstimationData;
    e.ThicknessSC = h;
    e.ThicknessWhole = whole;
    e.FluxIntact = cs / (r1 + r2) * 3600;
    e.LagIntact = (h * h / dsc * (r1 / 6 + r2 / 2) + l2 * l2 / dvs * (r1 / 2 + r2 / 6)) / (r1 + r2) / 3600;
    e.FluxStripped = cs / ksc * dvs / l2 * 3600;
    e.LagStripped = l2 * l2 / (6 * dvs) / 3600;
    e.MolecularWeight = 250;
    e.PartitionOW = 31.6;
    e.DiffusivityRatio = 0.02;
    e.FluxForCs = 1.5;
    const EstimationDataRecord written = e;
    ExpectOk(WriteInVitroExchange(s, 0));
    BoundEngine().inVitro();
    EXPECT_EQ(Lines(s, kInVitroExchangeFile), 4 + 1);
    ExpectOk(ReadInVitroExchange(s));
    EXPECT_EQ(e.MolecularWeight, written.MolecularWeight);  // the program's own lines
    EXPECT_EQ(e.PartitionOW, written.PartitionOW);
    EXPECT_EQ(e.DiffusivityRatio, written.DiffusivityRatio);
    EXPECT_EQ(e.FluxForCs, written.FluxForCs);
    EXPECT_EQ(e.LagStripped, written.LagStripped);
    EXPECT_NEAR(e.Dsc, dsc, kSixDigits * dsc);
    EXPECT_NEAR(e.Dvs, dvs, kSixDigits * dvs);
    EXPECT_NEAR(e.Kscvs, ksc, kSixDigits * ksc);
    EXPECT_NEAR(e.Cs, cs, kSixDigits * cs);

    // One layer: D = h^2 / (6 lag) and Cs = J h / D.
    e.FluxIntact = dsc * cs / h * 3600;
    e.LagIntact = h * h / (6 * dsc) / 3600;
    ExpectOk(WriteInVitroExchange(s, 1));
    BoundEngine().inVitro();
    ExpectOk(ReadInVitroExchange(s));
    EXPECT_NEAR(e.Dsc, dsc, kSixDigits * dsc);
    EXPECT_NEAR(e.Cs, cs, kSixDigits * cs);
    EXPECT_EQ(e.Dvs, 0.0);
    EXPECT_EQ(e.Kscvs, 0.0);
}

TEST(ExchangeAgreement, DeconvolutionRecoversAConstantInput)
{
    // Unit impulse response 2 exp(-0.25 t) mcg/mL per mg i.v.; 50 mcg/h absorbed from 0 h
    // give C(t) = 50/1000 * 2/0.25 * (1 - exp(-0.25 t)); 1.2 mg applied, all of it by 24 h.
    const double rate = 50, a = 2, alpha = 0.25;
    ModelState s = DefaultCase();
    s.LastTimeIndex = 24;
    s.BloodConcUnit = 1;  // mcg/mL
    s.TimePoints.clear();
    s.BloodConcA.clear();
    for (int i = 0; i <= 24; ++i) {
        s.TimePoints.push_back(i);
        s.BloodConcA.push_back(rate / 1000 * a / alpha * (1 - std::exp(-alpha * i)));
    }
    s.FitCoef = {a, alpha, 0, 0, 0, 0, 1, 1.2, 0};
    ExpectOk(WriteDeconvolutionExchange(s));
    BoundEngine().deconvolution();
    EXPECT_EQ(Lines(s, kDeconvolutionExchangeFile), 1 + 25 + 8 + 1 + 73);
    ExpectOk(ReadDeconvolutionExchange(s));
    EXPECT_EQ(s.FitCoef[7], 1.2);
    ASSERT_EQ(s.DataCount2, 73);  // a grid of 1/3 h up to 24 h
    ASSERT_EQ(s.DataTime2.size(), 74u);
    for (std::size_t i = 0; i < 73; ++i) {
        const double t = double(i) / 3;
        EXPECT_NEAR(s.DataTime2[i], t, kSixDigits * 24) << i;
        EXPECT_NEAR(s.BloodConcB[i], a * std::exp(-alpha * t), kSixDigits * a) << i;
        // Per cent of the dose. The spline leaves out the point at 0 h, so the first
        // 2 h rest on extrapolated concentrations; its flat last end costs 1.4 % at 24 h.
        const double absorbed = rate * t * 100 / 1200;
        if (i >= 6) {
            EXPECT_NEAR(s.AmountA[i], absorbed, 0.02 * absorbed) << i;
        }
    }
    EXPECT_EQ(s.AmountA[0], 0.0);
    EXPECT_EQ(s.AmountA[73], 0.0);

    // Data that end before 1 h leave no grid: no result row, kept as one zero row.
    for (double& t : s.TimePoints)
        t /= 48;
    ExpectOk(WriteDeconvolutionExchange(s));
    BoundEngine().deconvolution();
    ExpectOk(ReadDeconvolutionExchange(s));
    EXPECT_EQ(s.DataCount2, 1);
    EXPECT_EQ(s.DataTime2, std::vector<double>(2, 0.0));
    EXPECT_EQ(s.AmountA, std::vector<double>(2, 0.0));
}

// The largest deconvolution the engine gives, data to 10000 h on a grid of 1 h, 10001 rows, saved
// in the case's data file as the program saves it and opened again: every row reads back as the
// engine gave it, and the file reads back to the same bytes.
TEST(ExchangeAgreement, TheLargestDeconvolutionIsSavedAndReadBack)
{
    // The constant input of the test above, observed to 10000 h.
    const double rate = 50, a = 2, alpha = 0.25;
    ModelState s = DefaultCase();
    s.CaseMode = 1;
    s.DataType = 3;
    s.DataCategory = 2;
    s.PkRoute = 0;
    s.BloodConcUnit = 1;
    s.TimePoints.clear();
    s.BloodConcA.clear();
    for (double t : {0.0, 1.0, 2.0, 5.0, 10.0, 100.0, 1000.0, 10000.0}) {
        s.TimePoints.push_back(t);
        s.BloodConcA.push_back(rate / 1000 * a / alpha * (1 - std::exp(-alpha * t)));
    }
    s.LastTimeIndex = qint16(s.TimePoints.size() - 1);
    s.DataError.assign(s.TimePoints.size(), 0.0);
    s.FitCoef = {a, alpha, 0, 0, 0, 0, 1, 1.2, 0};
    ExpectOk(WriteDeconvolutionExchange(s));
    BoundEngine().deconvolution();
    ExpectOk(ReadDeconvolutionExchange(s));
    ASSERT_EQ(s.DataCount2, 10001);
    EXPECT_NEAR(s.DataTime2[10000], 10000, kSixDigits * 10000);

    const QString path = ExchangeFilePath(s, "largest deconvolution.pmdt");
    ExpectOk(StoreModelFile(s, path, true));
    ModelState read = DefaultCase();
    read.DataType = 0;
    ExpectOk(ReadModelFile(read, path, read.DataType, false));
    EXPECT_EQ(read.DataType, 3);
    EXPECT_EQ(read.DataCount2, 10001);
    EXPECT_EQ(read.DataTime2, s.DataTime2);
    EXPECT_EQ(read.BloodConcB, s.BloodConcB);
    EXPECT_EQ(read.BloodConcC, s.BloodConcC);
    EXPECT_EQ(read.AmountA, s.AmountA);
    QByteArray saved;
    QByteArray again;
    ExpectOk(BuildModelFile(s, true, saved));
    ExpectOk(BuildModelFile(read, true, again));
    EXPECT_EQ(again, saved);
}

TEST(ExchangeAgreement, CurveFitsRecoverTheModelsOfTheirData)
{
    // Kind 0: release from a matrix of 0.005 cm holding 100 mcg/cm2, D = 1e-9 cm2/s.
    {
        const double l = 0.005, loading = 100, d = 1e-9;
        ModelState s = DefaultCase();
        s.MatrixThickness = l;
        s.MatrixLoading = loading;
        s.LastTimeIndex = 24;
        s.TimePoints.clear();
        s.AmountA.clear();
        for (std::size_t i = 0; i <= 24; ++i) {
            double series = 0;
            for (int k = 0; k < 2000 && i > 0; ++k) {
                const double odd = 2.0 * k + 1;
                series += std::exp(-odd * odd * pi * pi * d * 3600.0 * double(i) / (4 * l * l)) / (odd * odd);
            }
            s.TimePoints.push_back(double(i));
            s.AmountA.push_back(i == 0 ? 0 : loading * (1 - 8 / (pi * pi) * series) * Scatter(i, 0.005));
        }
        ExpectOk(WriteCurveFitExchange(s, 0));
        BoundEngine().curveFit();
        EXPECT_EQ(Lines(s, kCurveFitExchangeFile), 2 + 25 + (24 + 55));
        ExpectOk(ReadCurveFitExchange(s));
        EXPECT_EQ(s.FitErrorFlag, 0);
        EXPECT_NEAR(s.MatrixDiffusivity, d, 0.02 * d);
        ASSERT_EQ(s.AmountC.size(), 25u);
        ASSERT_EQ(s.AmountB.size(), 51u);
        for (std::size_t i = 1; i <= 24; ++i)
            EXPECT_NEAR(s.AmountC[i], s.AmountA[i], 0.02 * s.AmountA[i]) << i;
        EXPECT_NEAR(s.DataTime2[50], 24, kSixDigits * 24);
        EXPECT_EQ(s.ResultMaxima.ReleaseFit, s.AmountB[50]);  // the curve at its last time
    }
    // Kind 1: one compartment after a bolus of 1000 mcg, V1 = 5000 mL, k = 0.3/h.
    {
        ModelState s = DefaultCase();
        s.PkRoute = 1;
        s.PkCompartments = 1;
        s.PkDose = 1000;
        s.LastTimeIndex = 11;
        s.TimePoints.clear();
        s.BloodConcA.clear();
        for (std::size_t i = 0; i <= 11; ++i) {
            const double t = 0.5 + double(i);
            s.TimePoints.push_back(t);
            s.BloodConcA.push_back(1000.0 / 5000 * std::exp(-0.3 * t) * Scatter(i, 0.005));
        }
        ExpectOk(WriteCurveFitExchange(s, 1));
        BoundEngine().curveFit();
        EXPECT_EQ(Lines(s, kCurveFitExchangeFile), 3 + 12 + (11 + 55 + 8));
        ExpectOk(ReadCurveFitExchange(s));
        EXPECT_EQ(s.FitErrorFlag, 0);
        EXPECT_EQ(s.PkDose, 1000);
        EXPECT_NEAR(s.FitCoef[0], 0.2, 0.01 * 0.2);
        EXPECT_NEAR(s.FitCoef[1], 0.3, 0.01 * 0.3);
        EXPECT_NEAR(s.PkModelParam[0], 5000, 0.01 * 5000);              // V1 [mL]
        EXPECT_NEAR(s.PkModelParam[3], 0.3 / 3600, 0.01 * 0.3 / 3600);  // K10 [1/s]
        EXPECT_EQ(s.ResultMaxima.PkFit, s.BloodConcB[0]);               // the curve at time 0
        EXPECT_NEAR(s.ResultMaxima.PkFit, 0.2, 0.01 * 0.2);
    }
    // Kind 2: depth profile after 1 h with the surface at K Cveh and a sink at L.
    {
        const double l = 0.002, d = 5e-11, k = 2, vehicle = 1000, hours = 1;
        const double a1 = d * hours * 3600 / (l * l);
        auto profile = [&](double x) {
            double series = 0;
            for (int n = 1; n <= 1000; ++n)
                series += std::sin(n * pi * x / l) * std::exp(-n * n * pi * pi * a1) / n;
            return k * vehicle * (1 - x / l - 2 / pi * series);
        };
        ModelState s = DefaultCase();
        s.FickApplicationTime = hours;
        s.EstimationData.ThicknessSC = l;
        s.FickVehicleConc = vehicle;
        s.LastTimeIndex = 10;
        s.TimePoints.clear();
        s.BloodConcA.clear();
        for (std::size_t i = 0; i <= 10; ++i) {
            const double x = l * double(i) / 10;
            s.TimePoints.push_back(x);
            s.BloodConcA.push_back(profile(x) * Scatter(i, 0.005));
        }
        // The amount in the layer, by Simpson's rule on the exact profile.
        double amount = 0;
        for (int i = 0; i <= 1000; ++i)
            amount += (i == 0 || i == 1000 ? 1 : i % 2 ? 4 : 2) * profile(l * i / 1000);
        amount *= l / 1000 / 3;
        ExpectOk(WriteCurveFitExchange(s, 2));
        BoundEngine().curveFit();
        EXPECT_EQ(Lines(s, kCurveFitExchangeFile), 2 + 11 + (10 + 55));
        ExpectOk(ReadCurveFitExchange(s));
        EXPECT_EQ(s.FitErrorFlag, 0);
        EXPECT_EQ(s.EstimationData.ThicknessSC, l);
        EXPECT_NEAR(s.FitCoef[0], d, 0.03 * d);
        EXPECT_NEAR(s.FitCoef[1], k, 0.02 * k);
        EXPECT_NEAR(s.FitCoef[2], amount, 0.02 * amount);
        EXPECT_NEAR(s.DataTime2[50], l, kSixDigits * l);
    }
}

}  // namespace
