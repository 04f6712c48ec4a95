// The curve fits over the model state with the engine library of the build: synthetic data
// from closed forms, noise-free and with 1 % noise of a fixed seed, give back the parameters
// that made them.
#include "curvefits.h"

#include "AnalysisStateFixture.h"
#include "FitTruths.h"

#include "EngineLibrary.h"

#include "defaults.h"
#include "exchangefiles.h"
#include "fitequation.h"
#include "modelfile.h"
#include "modelstate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

namespace {

using fittruth::Body;

constexpr double kPerHour = 3600;  // rate constants come back in 1/s

const std::vector<double> kTimes = {0.1, 0.25, 0.5, 0.75, 1,  1.5, 2,  3,  4,  5,  6,
                                    8,   10,   12,  16,   20, 24,  30, 36, 48, 60, 72};

EngineCall Engine()
{
    return [](QString& message) { return EngineLibrary::CurveFit(message); };
}

bool NearRelative(double value, double truth, double tolerance)
{
    return std::fabs(value - truth) <= tolerance * std::fabs(truth);
}

// Multiplies each value by 1 + e, e normal with a standard deviation of 1 %, from a fixed seed.
std::vector<double> WithNoise(std::vector<double> y, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0.0, 0.01);
    for (double& value : y)
        value *= 1 + noise(generator);
    return y;
}

class CurveFits : public AnalysisStateTest {
protected:
    void Fit(CurveFitKind kind)
    {
        ASSERT_TRUE(CheckCurveFit(s, kind).Ok);
        const FileResult run = RunCurveFit(s, kind, Engine());
        ASSERT_TRUE(run.ok) << run.message.toStdString();
        ASSERT_EQ(s.FitErrorFlag, 0);
        EXPECT_TRUE(HasCurveFit(s));
    }
};

// The inputs are refused in their order before any point is counted; three points suffice.
TEST_F(CurveFits, InputsAreCheckedBeforeAFit)
{
    struct Row {
        const char* what;
        CurveFitKind kind;
        std::function<void(ModelState&)> change;
        const char* message;
        int box;
    };
    const Row rows[] = {
        {"release: thickness", CurveFitKind::Release, [](ModelState& m) { m.MatrixThickness = 0; },
         "Thickness of Matrix, L [cm]:", 0},
        {"release: loading", CurveFitKind::Release, [](ModelState& m) { m.MatrixLoading = -1; },
         "Loading Amount, Q(inf.) [mcg/cm2]:", 1},
        {"release: two points", CurveFitKind::Release, [](ModelState& m) { m.LastTimeIndex = 1; },
         "Lack of Data Points.", -1},
        {"release: a mean a tenth above the loading", CurveFitKind::Release,
         [](ModelState& m) {
             m.AmountA = {1, 2, 1100};
         },
         "", -1},
        {"release: means well above the loading", CurveFitKind::Release,
         [](ModelState& m) {
             m.AmountA = {1, 1100.5, 3000};
         },
         "Point 2: the mean released, 1.10050E+03 [mcg/cm2], exceeds the Loading Amount, Q(inf.), of 1.00000E+03 "
         "[mcg/cm2] by more than a tenth. A matrix releases no more than it holds, so the data cannot be fitted with "
         "this loading.",
         -1},
        {"bolus: dose in mg", CurveFitKind::Compartments, [](ModelState& m) { m.PkDose = 0; }, "Dose [mg]", 0},
        {"bolus: dose in mcg", CurveFitKind::Compartments,
         [](ModelState& m) {
             m.PkDose = 0;
             m.PkDoseUnit = 1;
         },
         "Dose [mcg]", 0},
        {"bolus never asks for an infusion time or bioavailability", CurveFitKind::Compartments,
         [](ModelState& m) {
             m.PkInfusionTime = 0;
             m.PkBioavailability = 0;
         },
         "", -1},
        {"infusion: time", CurveFitKind::Compartments,
         [](ModelState& m) {
             m.PkRoute = 2;
             m.PkInfusionTime = 0;
         },
         "Infusion Time [h]", 1},
        {"oral: bioavailability", CurveFitKind::Compartments,
         [](ModelState& m) {
             m.PkRoute = 3;
             m.PkBioavailability = 0;
         },
         "Bioavailability [%]", 2},
        {"the dose comes before the points", CurveFitKind::Compartments,
         [](ModelState& m) {
             m.PkDose = 0;
             m.LastTimeIndex = 1;
         },
         "Dose [mg]", 0},
        {"compartments: two points", CurveFitKind::Compartments, [](ModelState& m) { m.LastTimeIndex = 1; },
         "Lack of Data Points.", -1},
        {"Fick: application time", CurveFitKind::SkinProfile, [](ModelState& m) { m.FickApplicationTime = 0; },
         "Application Time, t [h]:", 0},
        {"Fick: thickness", CurveFitKind::SkinProfile, [](ModelState& m) { m.EstimationData.ThicknessSC = 0; },
         "Skin Thickness, L [cm]:", 1},
        {"Fick: vehicle concentration", CurveFitKind::SkinProfile, [](ModelState& m) { m.FickVehicleConc = 0; },
         "Vehicle Conc., Cveh [mcg/mL]:", 2},
        {"Fick: an empty data set", CurveFitKind::SkinProfile,
         [](ModelState& m) {
             m.LastTimeIndex = 0;
             m.TimePoints = {0};
             m.BloodConcA = {0};
             m.DataError = {0};
         },
         "Lack of Data Points.", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState m = s;
        m.DataType = r.kind == CurveFitKind::Release ? 2 : r.kind == CurveFitKind::Compartments ? 3 : 4;
        m.PkRoute = 1;
        m.MatrixThickness = 0.05;
        m.MatrixLoading = 1000;
        m.PkDose = 1000;
        m.PkDoseUnit = 0;
        m.PkInfusionTime = 1;
        m.PkBioavailability = 80;
        m.FickApplicationTime = 1;
        m.EstimationData.ThicknessSC = 0.002;
        m.FickVehicleConc = 1000;
        m.LastTimeIndex = 2;
        m.TimePoints = {0.001, 0.002, 0.003};
        (m.DataType == 2 ? m.AmountA : m.BloodConcA) = {1, 2, 3};
        m.DataError = {0, 0, 0};
        r.change(m);
        const AnalysisInputCheck check = CheckCurveFit(m, r.kind);
        EXPECT_EQ(check.Ok, QString::fromUtf8(r.message).isEmpty());
        EXPECT_EQ(check.Message, QString::fromUtf8(r.message));
        EXPECT_EQ(check.Box, r.box);
    }
}

// Every route and compartment count, from the micro constants of a mammillary model: the
// volumes and rate constants the fit derives are those that made the data.
TEST_F(CurveFits, CompartmentModelsRecoverTheirVolumesAndRateConstants)
{
    const Body bodies[] = {
        {1, 15000, 0.25, 0, 0, 0, 0},
        {2, 12000, 0.25, 0.5, 0.35, 0, 0},
        {3, 6000, 0.6, 1.2, 0.9, 0.25, 0.04},
    };
    const double absorption[] = {1.2, 2.5, 5};  // ka [1/h] by compartment count
    const fittruth::Dosing dosing{5000, 0.5, 60};
    unsigned seed = 11;
    for (int route = 1; route <= 3; ++route) {
        for (const Body& body : bodies) {
            const double ka = absorption[body.compartments - 1];
            std::vector<double> c;
            for (double t : kTimes)
                c.push_back(fittruth::concentration(route, body, ka, t, dosing));
            for (const bool noisy : {false, true}) {
                SCOPED_TRACE(testing::Message() << "route " << route << ", " << body.compartments << " compartments"
                                                << (noisy ? ", 1 % noise" : ""));
                s.PkRoute = qint16(route);
                s.PkCompartments = qint16(body.compartments);
                s.PkDose = dosing.dose;
                s.PkInfusionTime = dosing.infusionTime;
                s.PkBioavailability = dosing.bioavailability;
                s.CaseWeightPk = 2;  // 1/C^2, as the noise is relative
                SetData(3, kTimes, noisy ? WithNoise(c, seed++) : c);
                Fit(CurveFitKind::Compartments);
                // Noise-free data are fitted to the fitter's convergence. With noise the fit is
                // the least-squares curve, no worse than the truth; the constants that the data
                // determine least move most: three compartments, and the oral two-compartment
                // model, whose absorption (2.5 /h) is barely faster than its distribution (1 /h).
                const bool looselyDetermined = body.compartments == 3 || (route == 3 && body.compartments == 2);
                const double tolerance = !noisy ? 1e-4 : looselyDetermined ? 0.15 : 0.03;
                double truthSS = 0;  // weighted 1/C^2 as the fit is
                for (std::size_t i = 0; i < c.size(); ++i) {
                    const double y = s.BloodConcA[i];
                    truthSS += (y - c[i]) * (y - c[i]) / (y * y);
                }
                EXPECT_LE(s.FitSS, truthSS * (1 + 1e-5) + 1e-12);
                struct Truth {
                    const char* name;
                    double value;
                    double truth;
                };
                std::vector<Truth> truths = {{"V1", s.PkModelParam[0], body.v1},
                                             {"K10", s.PkModelParam[3] * kPerHour, body.k10}};
                if (body.compartments >= 2) {
                    truths.push_back({"V2", s.PkModelParam[1], body.v1 * body.k12 / body.k21});
                    truths.push_back({"K12", s.PkModelParam[4] * kPerHour, body.k12});
                    truths.push_back({"K21", s.PkModelParam[5] * kPerHour, body.k21});
                }
                if (body.compartments == 3) {
                    truths.push_back({"V3", s.PkModelParam[2], body.v1 * body.k13 / body.k31});
                    truths.push_back({"K13", s.PkModelParam[6] * kPerHour, body.k13});
                    truths.push_back({"K31", s.PkModelParam[7] * kPerHour, body.k31});
                }
                for (const Truth& t : truths)
                    EXPECT_TRUE(NearRelative(t.value, t.truth, tolerance))
                        << t.name << " " << t.value << " against " << t.truth;
                // The fitted values follow the noise-free curve at every observed point.
                ASSERT_EQ(s.BloodConcC.size(), kTimes.size());
                for (std::size_t i = 0; i < kTimes.size(); ++i)
                    EXPECT_TRUE(NearRelative(s.BloodConcC[i], c[i], noisy ? 0.02 : 1e-4)) << "t " << kTimes[i];
            }
        }
    }
}

// The printed equation of an oral one-compartment fit reproduces the curve the fit draws:
// read back from its text, it gives the 51 points of the fitted curve.
TEST_F(CurveFits, OralOneCompartmentEquationReproducesTheFittedCurve)
{
    const Body body{1, 15000, 0.25, 0, 0, 0, 0};
    const fittruth::Dosing dosing{5000, 0.5, 60};
    std::vector<double> c;
    for (double t : kTimes)
        c.push_back(fittruth::concentration(3, body, 1.2, t, dosing));
    s.PkRoute = 3;
    s.PkCompartments = 1;
    s.PkDose = dosing.dose;
    s.PkBioavailability = dosing.bioavailability;
    s.BloodConcUnit = 2;  // ng/mL
    SetData(3, kTimes, c);
    Fit(CurveFitKind::Compartments);
    // "Cp(t)=C*{exp(-K*t)-exp(-Ka*t)}", each number with six significant digits
    const QString equation = CompartmentFitEquation(s, u'.');
    std::vector<double> numbers;
    const QRegularExpression number(QStringLiteral("[0-9]\\.[0-9]{5}E[-+][0-9]{2}"));
    for (auto match = number.globalMatch(equation); match.hasNext();)
        numbers.push_back(match.next().captured().toDouble());
    ASSERT_EQ(numbers.size(), 3u) << equation.toStdString();
    const double coefficient = numbers[0];
    const double k = numbers[1];
    const double ka = numbers[2];
    EXPECT_NEAR(k, body.k10, 1e-5);
    EXPECT_NEAR(ka, 1.2, 1e-5);
    for (std::size_t i = 0; i < s.DataTime2.size(); ++i) {
        const double t = s.DataTime2[i];
        const double printed = coefficient * (std::exp(-k * t) - std::exp(-ka * t));
        EXPECT_NEAR(printed, 1000 * s.BloodConcB[i], 0.01 + 1e-4 * printed) << "t " << t;
    }
}

// The bolus of 1000 mcg giving 10 exp(-0.2 t) + 5 exp(-2 t) mcg/mL: V1 = D / (A + B),
// K21 = (A beta + B alpha) / (A + B), K10 = alpha beta / K21, K12 = alpha + beta - K21 - K10,
// V2 = V1 K12 / K21.
TEST_F(CurveFits, BolusTwoCompartmentsGiveVolumesAndMicroConstants)
{
    std::vector<double> c;
    for (double t : kTimes)
        c.push_back(10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t));
    s.PkRoute = 1;
    s.PkCompartments = 2;
    s.PkDose = 1000;
    s.CaseWeightPk = 0;
    SetData(3, kTimes, c);
    Fit(CurveFitKind::Compartments);
    EXPECT_NEAR(s.FitCoef[0], 10, 1e-4);
    EXPECT_NEAR(s.FitCoef[1], 0.2, 1e-6);
    EXPECT_NEAR(s.FitCoef[2], 5, 1e-4);
    EXPECT_NEAR(s.FitCoef[3], 2, 1e-5);
    EXPECT_NEAR(s.PkModelParam[0], 66.6667, 1e-4);
    EXPECT_NEAR(s.PkModelParam[1], 24.4898, 1e-4);
    EXPECT_NEAR(s.PkModelParam[3] * kPerHour, 0.285714, 1e-6);
    EXPECT_NEAR(s.PkModelParam[4] * kPerHour, 0.514286, 1e-6);
    EXPECT_NEAR(s.PkModelParam[5] * kPerHour, 1.4, 1e-6);
    EXPECT_NEAR(s.ResultMaxima.PkFit, 15, 1e-4);  // the curve at time 0
}

// A fit cleared (the data it came from changed, or its settings were refused) leaves the case
// as one never fitted, byte for byte in its file, its settings kept: the release of the slab,
// the bolus of two exponentials and the membrane profile of the fit truths.
TEST_F(CurveFits, AClearedFitIsStoredAsAFitNeverMade)
{
    const fittruth::ReleaseCase release;
    const fittruth::SkinCase skin;
    const auto file = [](ModelState state) {
        NormaliseCaseForFile(state, true);
        QByteArray bytes;
        EXPECT_TRUE(BuildModelFile(state, true, bytes).ok);
        return bytes;
    };
    struct Row {
        const char* what;
        CurveFitKind kind;
        std::function<void()> set;
    };
    const Row rows[] = {
        {"release", CurveFitKind::Release,
         [&] {
             std::vector<double> q;
             for (double t : release.t)
                 q.push_back(fittruth::releasedAmount(release.q0, release.tau(t)));
             s.MatrixThickness = release.length;
             s.MatrixLoading = release.q0;
             SetData(2, release.t, q);
         }},
        {"compartments", CurveFitKind::Compartments,
         [&] {
             std::vector<double> c;
             for (double t : kTimes)
                 c.push_back(10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t));
             s.PkRoute = 1;
             s.PkCompartments = 2;
             s.PkDose = 1000;
             SetData(3, kTimes, c);
         }},
        {"skin profile", CurveFitKind::SkinProfile,
         [&] {
             std::vector<double> c;
             for (double x : skin.depth())
                 c.push_back(
                     fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x));
             s.FickApplicationTime = skin.seconds / 3600;
             s.EstimationData.ThicknessSC = skin.length;
             s.FickVehicleConc = skin.vehicle;
             SetData(4, skin.depth(), c);
         }},
    };
    const ModelState base = s;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        s = base;
        r.set();
        const QByteArray never = file(s);
        Fit(r.kind);
        ASSERT_NE(file(s), never);
        ClearCurveFit(s);
        EXPECT_FALSE(HasCurveFit(s));
        EXPECT_EQ(file(s), never);
    }
}

// Eight points whose residuals from 10 exp(-0.3 t) are orthogonal to both derivatives of the
// curve there: that curve is the least-squares fit, with SS the residuals' own sum of squares,
// 0.0123, and AIC = N ln SS + 2p = 8 ln 0.0123 + 4 = -31.1852.
TEST_F(CurveFits, AkaikeCriterionOfAKnownMinimum)
{
    const std::vector<double> t = {0.5, 1, 2, 3, 4, 6, 8, 12};
    const std::size_t n = t.size();
    std::vector<std::vector<double>> basis(2, std::vector<double>(n));
    std::vector<double> residual(n);
    for (std::size_t i = 0; i < n; ++i) {
        basis[0][i] = std::exp(-0.3 * t[i]);
        basis[1][i] = -10 * t[i] * std::exp(-0.3 * t[i]);
        residual[i] = (i % 2 == 0 ? 1.0 : -1.0) * (1 + 0.1 * double(i));
    }
    const auto dot = [&](const std::vector<double>& a, const std::vector<double>& b) {
        return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
    };
    // Gram-Schmidt: an orthogonal basis of the derivatives, then the residual made orthogonal.
    const double overlap = dot(basis[1], basis[0]) / dot(basis[0], basis[0]);
    for (std::size_t i = 0; i < n; ++i)
        basis[1][i] -= overlap * basis[0][i];
    for (const auto& b : basis) {
        const double along = dot(residual, b) / dot(b, b);
        for (std::size_t i = 0; i < n; ++i)
            residual[i] -= along * b[i];
    }
    const double scale = std::sqrt(0.0123 / dot(residual, residual));
    std::vector<double> c(n);
    for (std::size_t i = 0; i < n; ++i)
        c[i] = 10 * std::exp(-0.3 * t[i]) + scale * residual[i];
    s.PkRoute = 1;
    s.PkCompartments = 1;
    s.PkDose = 1000;
    s.CaseWeightPk = 0;
    SetData(3, t, c);
    Fit(CurveFitKind::Compartments);
    EXPECT_NEAR(s.FitCoef[0], 10, 1e-3);
    EXPECT_NEAR(s.FitCoef[1], 0.3, 1e-4);
    EXPECT_NEAR(s.FitSS, 0.0123, 1e-7);
    EXPECT_NEAR(s.FitAIC, -31.1852, 1e-4);
}

// Release from a slab of 0.05 cm loaded with 1000 mcg/cm2, D 2e-8 cm2/s: 2 sqrt(Dt / (pi L^2))
// at short times, the series solution later.
TEST_F(CurveFits, MatrixReleaseRecoversItsDiffusivity)
{
    const fittruth::ReleaseCase release;
    std::vector<double> q;
    for (double t : release.t)
        q.push_back(fittruth::releasedAmount(release.q0, release.tau(t)));
    for (const bool noisy : {false, true}) {
        SCOPED_TRACE(noisy ? "1 % noise" : "noise-free");
        s.MatrixThickness = release.length;
        s.MatrixLoading = release.q0;
        s.CaseWeightRelease = 2;
        SetData(2, release.t, noisy ? WithNoise(q, 5) : q);
        Fit(CurveFitKind::Release);
        EXPECT_TRUE(NearRelative(s.MatrixDiffusivity, release.d, noisy ? 0.01 : 1e-4)) << s.MatrixDiffusivity;
        // The curve runs to the last time, where it reaches its maximum.
        ASSERT_EQ(s.AmountB.size(), 51u);
        EXPECT_DOUBLE_EQ(s.DataTime2[50], release.t.back());
        EXPECT_DOUBLE_EQ(s.ResultMaxima.ReleaseFit, s.AmountB[50]);
        EXPECT_TRUE(NearRelative(s.AmountB[50], q.back(), noisy ? 0.01 : 1e-4));
    }
}

// The profile in skin 0.002 cm thick after 200 s of a vehicle at 1000 mcg/mL, K 5, D 1e-9
// cm2/s, by the method of images; M is the profile's integral over the skin.
TEST_F(CurveFits, FickProfileRecoversDiffusivityPartitionAndAmount)
{
    const fittruth::SkinCase skin;
    const std::vector<double> depth = skin.depth();
    std::vector<double> c;
    for (double x : depth)
        c.push_back(fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x));
    for (const bool noisy : {false, true}) {
        SCOPED_TRACE(noisy ? "1 % noise" : "noise-free");
        s.FickApplicationTime = skin.seconds / 3600;
        s.EstimationData.ThicknessSC = skin.length;
        s.FickVehicleConc = skin.vehicle;
        s.CaseWeightDistribution = 2;
        // The sink end holds no drug: zero is not noisy.
        SetData(4, depth, noisy ? WithNoise(c, 9) : c);
        Fit(CurveFitKind::SkinProfile);
        const double tolerance = noisy ? 0.03 : 1e-4;
        EXPECT_TRUE(NearRelative(s.FitCoef[0], skin.d, tolerance)) << s.FitCoef[0];
        EXPECT_TRUE(NearRelative(s.FitCoef[1], skin.k, tolerance)) << s.FitCoef[1];
        EXPECT_TRUE(NearRelative(s.FitCoef[2], skin.amount(), tolerance)) << s.FitCoef[2];
        // The curve spans the skin from its surface value.
        EXPECT_DOUBLE_EQ(s.DataTime2[50], skin.length);
        EXPECT_TRUE(NearRelative(s.ResultMaxima.DistributionFit, skin.k * skin.vehicle, tolerance));
    }
}

// Data no exponential can follow: the engine says so, and no curve is left to show.
TEST_F(CurveFits, DataThatCannotBeFittedGiveNoCurve)
{
    s.PkRoute = 1;
    s.PkCompartments = 2;
    s.PkDose = 1000;
    SetData(3, {1, 2, 3, 4}, {0, 0, 0, 0});
    const FileResult run = RunCurveFit(s, CurveFitKind::Compartments, Engine());
    ASSERT_TRUE(run.ok) << run.message.toStdString();
    EXPECT_EQ(s.FitErrorFlag, 1);
    EXPECT_FALSE(HasCurveFit(s));
    const FittedDataTable table = FittedDataOf(s, u'.');
    ASSERT_EQ(table.Rows.size(), 4);
    EXPECT_EQ(table.Rows[0].size(), 2);  // no fitted value, no deviation
}

TEST_F(CurveFits, AnEngineThatCannotBeCalledLeavesTheStateAsItWas)
{
    s.PkRoute = 1;
    s.PkCompartments = 1;
    s.PkDose = 1000;
    SetData(3, {1, 2, 3}, {8, 6, 4});
    s.FitCoef[0] = 42;
    const ModelState before = s;
    const FileResult run = RunCurveFit(s, CurveFitKind::Compartments, [](QString& message) {
        message = QStringLiteral("no engine");
        return false;
    });
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.message, "no engine");
    EXPECT_TRUE(s == before);
}

// The grid shows x and mean as the mean grid does, and the fit in the grid's unit.
TEST_F(CurveFits, FittedDataTableInTheUnitsOfTheGrid)
{
    SetData(4, {0, 0.001, 0.002}, {500, 250, 0});
    s.DepthUnit = 2;     // mcm
    s.SkinConcUnit = 1;  // mg/mL
    s.BloodConcC = {480, 260, 0};
    s.DataError2 = {4, 4, 0};
    s.ResultMaxima.DistributionFit = 480;
    FittedDataTable table = FittedDataOf(s, u',');
    EXPECT_EQ(table.Headers,
              QStringList({"x [mcm]", "Exp. Data [mg/mL]", "Fitted Data [mg/mL]", "Error [%]          "}));
    ASSERT_EQ(table.Rows.size(), 3);
    EXPECT_EQ(table.Rows[1], QStringList({"10,00", "2,50000E-01", "2,60000E-01", "4,00000E+00"}));
    EXPECT_EQ(table.Rows[2], QStringList({"20,00", "0,00000E+00", "0,00000E+00", "0,00000E+00"}));

    // Release data in ng/cm2; a fit that reached fewer points leaves the rest empty.
    SetData(2, {1, 2}, {10, 20});
    s.AmountUnit = 2;
    s.AmountC = {11};
    s.DataError2 = {10};
    s.ResultMaxima.ReleaseFit = 25;
    table = FittedDataOf(s, u'.');
    EXPECT_EQ(table.Headers[0], "Time [h]");
    EXPECT_EQ(table.Rows[0], QStringList({"1.00", "1.00000E+04", "1.10000E+04", "1.00000E+01"}));
    EXPECT_EQ(table.Rows[1], QStringList({"2.00", "2.00000E+04"}));

    // An empty data set shows no row.
    SetData(2, {0}, {0});
    EXPECT_TRUE(FittedDataOf(s, u'.').Rows.isEmpty());
}

}  // namespace
