#include "curvefit.h"

#include "FitTruths.h"
#include "exchange_file.h"
#include "fitmodels.h"
#include "marquardt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using exchange::Line;
using exchange::nearRelative;
using namespace fittruth;

namespace {

constexpr double kDose = Dosing{}.dose;                        // mcg
constexpr double kInfusionTime = Dosing{}.infusionTime;        // h
constexpr double kBioavailability = Dosing{}.bioavailability;  // %
constexpr double kPerSecond = 1.0 / 3600;

const std::vector<double> kTimes = {0.1, 0.25, 0.5, 0.75, 1,  1.25, 1.5, 2,  3,  4,  6,
                                    8,   10,   12,  16,   20, 24,   30,  36, 48, 60, 72};

const Body kBodies[] = {
    {1, 20000, 0.3, 0, 0, 0, 0},
    {2, 10000, 0.3, 0.6, 0.3, 0, 0},
    {3, 8000, 0.5, 1.0, 0.8, 0.3, 0.05},
};
const double kAbsorption[] = {1.5, 3, 6};  // ka [1/h] per compartment count

// The parameters the fitter reports for this body and route, slots 1..9.
std::vector<double> reportedCoefficients(int route, const Body& body, double ka)
{
    const std::vector<double> rates = body.rates();
    const std::vector<double> peripheral = body.peripheral();
    std::vector<double> a(10, 0.0);
    std::vector<std::pair<double, double>> pairs;  // (coefficient, rate)
    if (route == 3) {
        std::vector<double> roots = rates;
        roots.push_back(ka);
        const double scale = kBioavailability / 100 * kDose * ka / body.v1;
        if (body.compartments == 1) {
            a[1] = kBioavailability / 100 * kDose / body.v1;
            a[2] = body.k10;
            a[3] = ka;
            return a;
        }
        a[1] = -scale * residueAt(ka, roots, peripheral);
        a[2] = ka;
        int slot = 3;
        for (double r : rates) {
            a[slot++] = scale * residueAt(r, roots, peripheral);
            a[slot++] = r;
        }
        return a;
    }
    for (double r : rates) {
        const double bolus = kDose / body.v1 * residueAt(r, rates, peripheral);
        if (route == 1)
            pairs.emplace_back(bolus, r);
        else if (body.compartments == 1)
            pairs.emplace_back(kDose / kInfusionTime / (body.v1 * r), r);  // the plateau
        else
            pairs.emplace_back(bolus / kInfusionTime / r * (1 - std::exp(-r * kInfusionTime)), r);
    }
    // Two bolus compartments are reported by falling coefficient, all others by falling rate.
    if (route == 1 && body.compartments == 2)
        std::sort(pairs.begin(), pairs.end(), [](auto x, auto y) { return x.first > y.first; });
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        a[2 * j + 1] = pairs[j].first;
        a[2 * j + 2] = pairs[j].second;
    }
    return a;
}

std::vector<double> derivedParameters(int route, const Body& body, double ka)
{
    std::vector<double> q(10, 0.0);
    q[1] = body.v1;
    q[4] = body.k10 * kPerSecond;
    if (body.compartments >= 2) {
        q[2] = body.v1 * body.k12 / body.k21;
        q[5] = body.k12 * kPerSecond;
        q[6] = body.k21 * kPerSecond;
    }
    if (body.compartments == 3) {
        q[3] = body.v1 * body.k13 / body.k31;
        q[7] = body.k13 * kPerSecond;
        q[8] = body.k31 * kPerSecond;
    }
    if (route == 3 && body.compartments == 1)
        q[9] = ka * kPerSecond;
    return q;
}

std::vector<Line> pkFile(int route, int compartments, int weight, const std::vector<double>& t,
                         const std::vector<double>& c)
{
    std::vector<Line> lines{Line(1), Line(route, static_cast<int>(t.size()) - 1, compartments),
                            Line(kDose, 1, kInfusionTime, 0, kBioavailability, weight)};
    for (std::size_t i = 0; i < t.size(); ++i)
        lines.emplace_back(t[i], c[i]);
    return lines;
}

// Noise-free data from the compartment solutions recover every coefficient and every
// derived parameter of the nine pharmacokinetic models, read back from the file.
TEST(CurveFitFile, PharmacokineticModelsRecoverTheirParameters)
{
    for (int route = 1; route <= 3; ++route) {
        for (const Body& body : kBodies) {
            const int model = body.compartments + 3 * route - 3;
            SCOPED_TRACE(testing::Message() << "model " << model);
            const double ka = kAbsorption[body.compartments - 1];
            std::vector<double> c;
            for (double t : kTimes)
                c.push_back(concentration(route, body, ka, t));
            exchange::Folder folder;
            const auto lines = pkFile(route, body.compartments, 0, kTimes, c);
            folder.write("curvefit.txt", lines);
            ASSERT_TRUE(pmsd::runCurveFit(folder.path()));

            const auto appended = exchange::table(folder.linesAfter("curvefit.txt", lines.size()));
            ASSERT_EQ(appended.size(), kTimes.size() + 62);
            EXPECT_EQ(appended.back(), std::vector<double>{0});
            const auto a = reportedCoefficients(route, body, ka);
            const auto q = derivedParameters(route, body, ka);
            for (int j = 1; j <= 9; ++j) {
                SCOPED_TRACE(j);
                const auto& row = appended[static_cast<std::size_t>(j) - 1];
                ASSERT_EQ(row.size(), 2u);
                EXPECT_TRUE(nearRelative(row[0], a[j], 1e-4));
                EXPECT_TRUE(nearRelative(row[1], q[j], 1e-4));
            }
        }
    }
}

TEST(CurveFitFile, MatrixReleaseRecoversItsDiffusionCoefficient)
{
    const ReleaseCase release;
    std::vector<Line> lines{Line(0), Line(static_cast<int>(release.t.size()) - 1, release.length, release.q0, 0)};
    for (double t : release.t)
        lines.emplace_back(t, releasedAmount(release.q0, release.tau(t)));
    exchange::Folder folder;
    folder.write("curvefit.txt", lines);
    ASSERT_TRUE(pmsd::runCurveFit(folder.path()));

    const auto appended = exchange::table(folder.linesAfter("curvefit.txt", lines.size()));
    ASSERT_EQ(appended.size(), release.t.size() + 54);
    EXPECT_TRUE(nearRelative(appended[0].at(0), release.d, 1e-4));
    // The curve runs from 0 to the last time in 50 steps; its maximum is its last point.
    const auto& curveStart = appended[1 + release.t.size()];
    const auto& curveEnd = appended[release.t.size() + 51];
    EXPECT_EQ(curveStart.at(0), 0);
    EXPECT_EQ(appended[release.t.size() + 2].at(0), 1.4);
    EXPECT_EQ(curveEnd.at(0), 70);
    EXPECT_EQ(appended[release.t.size() + 52].at(2), curveEnd.at(1));
    EXPECT_EQ(appended.back(), std::vector<double>{0});
}

// Release from a slab 0.02 cm thick loaded with 800 mcg/cm2, Dm 3e-8 cm2/s, fitted with the
// loading typed. With its own loading Dm comes back. With 100 the data lie far above the
// loading at every time, and no curve of the model, which rises to the loading and no
// higher, follows them: the fit fails and reports nothing. So it does for data standing at
// the loading from the first time on, whose Dm has no upper bound. A loading below the
// data's plateau still leaves a curve that rises through the early data.
TEST(CurveFit, ReleaseDataThatNoCurveOfTheLoadingFollowsAreAFailedFit)
{
    ReleaseCase slab;
    slab.q0 = 800;
    slab.length = 0.02;
    slab.d = 3e-8;
    slab.t = {0.05, 0.1, 0.15, 1.2, 2, 3, 4, 6, 8, 12};
    struct Row {
        const char* what;
        double loading;
        int weight;
        bool plateau;  // every observation at the loading
        int flag;
    };
    const Row rows[] = {
        {"its own loading", 800, 0, false, 0},
        {"loading 100", 100, 0, false, 1},
        {"loading 100, weight 1/y^2", 100, 2, false, 1},
        {"at the loading from the start", 800, 0, true, 1},
        {"loading 700", 700, 0, false, 0},
    };
    const auto zero = [](double v) { return v == 0; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pmsd::CurveFitInput input;
        input.kind = 0;
        input.thickness = slab.length;
        input.amount = row.loading;
        input.weightKind = row.weight;
        input.x = slab.t;
        for (double t : slab.t)
            input.y.push_back(row.plateau ? slab.q0 : releasedAmount(slab.q0, slab.tau(t)));
        const pmsd::CurveFitResult result = pmsd::computeCurveFit(input);
        EXPECT_EQ(result.errorFlag, row.flag) << "Dm " << result.q[1];
        if (row.flag == 0) {
            if (row.loading == slab.q0)
                EXPECT_TRUE(nearRelative(result.q[1], slab.d, 1e-4)) << result.q[1];
            continue;
        }
        EXPECT_TRUE(std::all_of(result.a.begin(), result.a.end(), zero));
        EXPECT_TRUE(std::all_of(result.q.begin(), result.q.end(), zero));
        EXPECT_TRUE(std::all_of(result.fitted.begin(), result.fitted.end(), zero));
        EXPECT_TRUE(std::all_of(result.curveY.begin(), result.curveY.end(), zero));
        EXPECT_EQ(result.maximum, 0);
    }
}

TEST(CurveFitFile, SkinProfileRecoversDiffusionPartitionAndAmount)
{
    const SkinCase skin;
    const auto depth = skin.depth();
    std::vector<Line> lines{
        Line(2), Line(static_cast<int>(depth.size()) - 1, skin.seconds / 3600, skin.length, skin.vehicle, 0, 0)};
    for (double x : depth)
        lines.emplace_back(x, membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x));
    exchange::Folder folder;
    folder.write("curvefit.txt", lines);
    ASSERT_TRUE(pmsd::runCurveFit(folder.path()));

    const auto appended = exchange::table(folder.linesAfter("curvefit.txt", lines.size()));
    ASSERT_EQ(appended.size(), depth.size() + 54);
    ASSERT_EQ(appended[0].size(), 3u);
    EXPECT_TRUE(nearRelative(appended[0][0], skin.d, 1e-4));
    EXPECT_TRUE(nearRelative(appended[0][1], skin.k, 1e-4));
    EXPECT_TRUE(nearRelative(appended[0][2], skin.amount(), 1e-4));
    // The fitted values are concentrations again, and the curve spans the skin's depth.
    EXPECT_TRUE(nearRelative(appended[1][0], skin.k * skin.vehicle, 1e-4));
    EXPECT_EQ(appended[depth.size() + 51].at(0), skin.length);
    EXPECT_EQ(appended[depth.size() + 52].at(2), appended[depth.size() + 1].at(1));
    EXPECT_EQ(appended.back(), std::vector<double>{0});
}

// Standard errors at the reported parameters: (J' W J)^-1 SS / (N - p), J from the model's
// derivatives, W the weights 1/y^2 of the fit.
std::vector<double> standardErrors(int model, const pmsd::FitState& state, const std::vector<double>& x,
                                   const std::vector<double>& y, const std::array<double, 10>& reported,
                                   double sumOfSquares)
{
    const int p = pmsd::fitParameterCount(model);
    const int n = static_cast<int>(x.size());
    pmsd::Vector a = pmsd::allocVector(1, pmsd::kFitSlots);
    for (int j = 1; j <= p; ++j)
        a[j] = reported[static_cast<std::size_t>(j)];
    pmsd::Matrix curvature = pmsd::allocMatrix(1, p, 1, p);
    for (int i = 0; i < n; ++i) {
        const double yi = model == 0 ? y[i] / state.vehicleConc : y[i];
        if (yi == 0)
            continue;
        double value = 0;
        pmsd::Vector dyda = pmsd::allocVector(1, pmsd::kFitSlots);
        pmsd::evaluateFitModel(model, x[i], a, value, dyda, p, state);
        for (int j = 1; j <= p; ++j) {
            for (int k = 1; k <= p; ++k)
                curvature(j, k) += dyda[j] * dyda[k] / (yi * yi);
        }
    }
    pmsd::Matrix rhs = pmsd::allocMatrix(1, p, 1, 1);
    pmsd::FitState scratch;
    EXPECT_TRUE(pmsd::solveGaussJordan(curvature, p, rhs, 1, scratch));
    std::vector<double> errors(10, 0.0);
    for (int j = 1; j <= p; ++j)
        errors[static_cast<std::size_t>(j)] = std::sqrt(curvature(j, j) * sumOfSquares / (n - p));
    return errors;
}

// Every model on data with 1 % relative noise (fixed seed, weights 1/y^2): each fitted
// parameter lies within three of its standard errors of the generating value.
TEST(CurveFit, NoisyDataRecoverParametersWithinTheirStandardErrors)
{
    std::mt19937 generator(20261214);
    std::normal_distribution<double> noise(0.0, 0.01);
    const auto withNoise = [&](std::vector<double> y) {
        for (double& value : y)
            value *= 1 + noise(generator);
        return y;
    };
    const auto check = [](const pmsd::CurveFitInput& input, const pmsd::FitState& state,
                          const std::vector<double>& truth) {
        const pmsd::CurveFitResult result = pmsd::computeCurveFit(input);
        ASSERT_EQ(result.errorFlag, 0);
        const auto errors = standardErrors(result.model, state, input.x, input.y, result.a, result.sumOfSquares);
        for (int j = 1; j <= result.parameterCount; ++j) {
            SCOPED_TRACE(j);
            EXPECT_GT(errors[j], 0);
            EXPECT_LE(std::fabs(result.a[j] - truth[j]), 3 * errors[j])
                << result.a[j] << " against " << truth[j] << ", standard error " << errors[j];
        }
    };

    for (int route = 1; route <= 3; ++route) {
        for (const Body& body : kBodies) {
            SCOPED_TRACE(testing::Message() << "model " << body.compartments + 3 * route - 3);
            const double ka = kAbsorption[body.compartments - 1];
            pmsd::CurveFitInput input;
            input.kind = 1;
            input.route = route;
            input.compartments = body.compartments;
            input.amount = kDose;
            input.infusionTime = kInfusionTime;
            input.bioavailability = kBioavailability;
            input.weightKind = 2;
            input.x = kTimes;
            for (double t : kTimes)
                input.y.push_back(concentration(route, body, ka, t));
            input.y = withNoise(input.y);
            pmsd::FitState state;
            state.amount = kDose;
            state.period = kInfusionTime;
            state.infusionRate = kDose / kInfusionTime;
            check(input, state, reportedCoefficients(route, body, ka));
        }
    }
    {
        SCOPED_TRACE("model 10");
        const ReleaseCase release;
        pmsd::CurveFitInput input;
        input.kind = 0;
        input.thickness = release.length;
        input.amount = release.q0;
        input.weightKind = 2;
        input.x = release.t;
        for (double t : release.t)
            input.y.push_back(releasedAmount(release.q0, release.tau(t)));
        input.y = withNoise(input.y);
        pmsd::FitState state;
        state.thickness = release.length;
        state.amount = release.q0;
        std::vector<double> truth(10, 0.0);
        truth[1] = 3600 * release.d / (release.length * release.length);
        check(input, state, truth);
    }
    {
        SCOPED_TRACE("model 0");
        const SkinCase skin;
        pmsd::CurveFitInput input;
        input.kind = 2;
        input.thickness = skin.length;
        input.applicationTime = skin.seconds / 3600;
        input.vehicleConc = skin.vehicle;
        input.weightKind = 2;
        input.x = skin.depth();
        for (double x : input.x)
            input.y.push_back(membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x));
        input.y = withNoise(input.y);
        pmsd::FitState state;
        state.thickness = skin.length;
        state.period = skin.seconds;
        state.vehicleConc = skin.vehicle;
        std::vector<double> truth(10, 0.0);
        truth[1] = skin.d * skin.seconds / (skin.length * skin.length);
        truth[2] = skin.k;
        check(input, state, truth);
    }
}

// Sum of squares, AIC and maximum follow from the appended fitted values: weights 1/y,
// AIC = N ln SS + 2p, the maximum the largest curve value of an absorption fit.
TEST(CurveFitFile, SummaryLineFollowsTheFittedValues)
{
    std::mt19937 generator(7);
    std::normal_distribution<double> noise(0.0, 0.01);
    const Body& body = kBodies[0];
    std::vector<double> y;
    for (double t : kTimes)
        y.push_back(concentration(3, body, 1.5, t) * (1 + noise(generator)));
    exchange::Folder folder;
    const auto lines = pkFile(3, 1, 1, kTimes, y);
    folder.write("curvefit.txt", lines);
    ASSERT_TRUE(pmsd::runCurveFit(folder.path()));

    const auto appended = exchange::table(folder.linesAfter("curvefit.txt", lines.size()));
    const std::size_t n = kTimes.size();
    ASSERT_EQ(appended.size(), n + 62);
    // The fitted values carry six digits: each may be off by 5e-6 of itself, which bounds
    // the sum recomputed from them.
    double ss = 0;
    double bound = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double fitted = appended[9 + i].at(0);
        const double rounding = 5e-6 * std::fabs(fitted);
        ss += (y[i] - fitted) * (y[i] - fitted) / y[i];
        bound += (2 * std::fabs(y[i] - fitted) * rounding + rounding * rounding) / y[i];
        EXPECT_NEAR(appended[9 + i].at(1), std::fabs(fitted - y[i]) / y[i] * 100, 100 * rounding / y[i] + 1e-6);
    }
    double highest = 0;
    for (std::size_t k = 0; k < 51; ++k) {
        EXPECT_TRUE(nearRelative(appended[9 + n + k].at(0), 0.02 * k * 72, 5e-6));
        highest = std::max(highest, appended[9 + n + k].at(1));
    }
    const auto& summary = appended[n + 60];
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_NEAR(summary[0], ss, bound + 5e-6 * ss);
    EXPECT_TRUE(nearRelative(summary[1], n * std::log(summary[0]) + 2 * 3, 1e-5));
    EXPECT_TRUE(nearRelative(summary[2], highest, 5e-6));
    EXPECT_EQ(appended.back(), std::vector<double>{0});
}

// Exact data, a design in which a parameter cannot enter, start values that do not exist:
// the fitter always returns, with the flag telling whether it fitted.
TEST(CurveFitFile, FitterNeverHangs)
{
    struct Row {
        const char* what;
        std::vector<Line> lines;
        std::size_t appended;
        int flag;
    };
    std::vector<Line> exact{Line(1), Line(1, 1, 1), Line(kDose, 1, 0.0, 0, 100.0, 0), Line(1.0, 0.5), Line(2.0, 0.25)};
    std::vector<Line> release{Line(0), Line(3, 0.05, 1000.0, 0)};
    for (int i = 0; i < 4; ++i)
        release.emplace_back(0.0, 0.0);
    std::vector<Line> peakFirst{Line(1), Line(3, 11, 1), Line(kDose, 1, 0.0, 0, 100.0, 0)};
    for (int i = 0; i < 12; ++i)
        peakFirst.emplace_back(1.0 + i, 10.0 - i);
    std::vector<Line> oneTime{Line(1), Line(1, 3, 2), Line(kDose, 1, 0.0, 0, 100.0, 0)};
    for (int i = 0; i < 4; ++i)
        oneTime.emplace_back(2.0, 1.0 + i);
    const Row rows[] = {
        {"two exact points, two parameters", exact, 2 + 62, 0},
        {"release observed only at time 0", release, 4 + 54, 1},
        {"absorption peaking at the first of 12 points", peakFirst, 12 + 62, 1},
        {"all observations at one time", oneTime, 4 + 62, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        exchange::Folder folder;
        folder.write("curvefit.txt", row.lines);
        ASSERT_TRUE(pmsd::runCurveFit(folder.path()));
        const auto appended = folder.linesAfter("curvefit.txt", row.lines.size());
        ASSERT_EQ(appended.size(), row.appended);
        EXPECT_EQ(appended.back(), std::to_string(row.flag));
        if (row.flag == 1) {
            EXPECT_EQ(appended[appended.size() - 2], "0,0,0");
            // No coefficient of the steps that led nowhere: the parameter lines hold zeros.
            const std::size_t parameterLines = row.lines[0].text() == "1" ? 9 : 1;
            for (std::size_t j = 0; j < parameterLines; ++j)
                EXPECT_EQ(appended[j].find_first_not_of("0,"), std::string::npos) << appended[j];
        }
        for (const std::string& line : appended)
            EXPECT_EQ(line.find_first_of("ni"), std::string::npos) << line;  // no nan, no inf
    }
}

// Relative noise of standard deviation `sd` from a fixed seed: Box-Muller over the raw
// outputs of mt19937, which every standard library produces alike.
class FixedNoise {
public:
    FixedNoise(unsigned seed, double sd) : m_generator(seed), m_sd(sd) {}
    double factor()
    {
        const double u1 = (m_generator() + 1.0) / 4294967297.0;
        const double u2 = m_generator() / 4294967296.0;
        return 1 + m_sd * std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    }

private:
    std::mt19937 m_generator;
    double m_sd;
};

// Early concentration profiles in skin, observed only in its outer part and fitted with the
// three-term series: the least-squares minimum lies at a negative diffusion coefficient (or,
// weighted 1/y, a vanishing or negative partition coefficient), which no profile has. Such
// a fit is a failure; the full profile of a later time still fits.
TEST(CurveFit, SkinProfilesEndingAtImpossibleParametersAreFailures)
{
    struct Row {
        const char* what;
        double seconds;
        double observedDepth;  // fraction of the skin's thickness
        int points;
        int weight;
        int flag;
    };
    const Row rows[] = {
        {"2 s, outer quarter, 10 points", 2, 0.25, 10, 0, 1},
        {"1 s, outer half, 10 points", 1, 0.5, 10, 0, 1},
        {"5 s, outer quarter, 40 points", 5, 0.25, 40, 0, 1},
        {"2 s, whole skin, weight 1/y", 2, 1, 20, 1, 1},
        {"200 s, whole skin", 200, 1, 20, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SkinCase skin;
        skin.seconds = row.seconds;
        pmsd::CurveFitInput input;
        input.kind = 2;
        input.thickness = skin.length;
        input.applicationTime = skin.seconds / 3600;
        input.vehicleConc = skin.vehicle;
        input.weightKind = row.weight;
        input.fewSeriesTerms = 1;
        for (int i = 0; i <= row.points; ++i) {
            const double x = row.observedDepth * skin.length * i / row.points;
            input.x.push_back(x);
            input.y.push_back(membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x));
        }
        const pmsd::CurveFitResult result = pmsd::computeCurveFit(input);
        EXPECT_EQ(result.errorFlag, row.flag) << "D " << result.q[1] << ", K " << result.q[2];
        if (row.flag == 0) {
            EXPECT_TRUE(nearRelative(result.q[1], skin.d, 0.01)) << result.q[1];
            EXPECT_TRUE(nearRelative(result.q[2], skin.k, 0.01)) << result.q[2];
        } else {
            // A failed fit reports nothing derived and no curve.
            const auto zero = [](double v) { return v == 0; };
            EXPECT_TRUE(std::all_of(result.q.begin(), result.q.end(), zero));
            EXPECT_TRUE(std::all_of(result.curveY.begin(), result.curveY.end(), zero));
        }
    }
}

// Forty noisy sets of a three-compartment bolus (10 points, 8 % noise, weights 1/y^2): many
// end at a rising exponential or a negative K13, K31. Every fit reported as a success has
// positive exponents, volumes and rate constants, and its micro constants give back its
// exponents as the eigenvalues of the compartment system; the others are failures.
TEST(CurveFit, NoisyThreeCompartmentFitsWithImpossibleConstantsAreFailures)
{
    const Body body = kBodies[2];
    const std::vector<double> times = {0.25, 0.5, 1, 2, 3, 4, 6, 8, 12, 24};
    FixedNoise noise(20260101, 0.08);
    int failures = 0;
    for (int set = 0; set < 40; ++set) {
        SCOPED_TRACE(testing::Message() << "set " << set);
        pmsd::CurveFitInput input;
        input.kind = 1;
        input.route = 1;
        input.compartments = 3;
        input.amount = kDose;
        input.weightKind = 2;
        input.x = times;
        for (double t : times)
            input.y.push_back(concentration(1, body, 0, t) * noise.factor());
        const pmsd::CurveFitResult result = pmsd::computeCurveFit(input);
        if (result.errorFlag == 1) {
            ++failures;
            continue;
        }
        const auto& a = result.a;
        const auto& q = result.q;
        for (int j : {2, 4, 6})
            EXPECT_GT(a[j], 0) << "exponent " << j;
        for (int j = 1; j <= 8; ++j)
            EXPECT_GT(q[j], 0) << "derived " << j;
        const Body fitted{3, q[1], q[4] * 3600, q[5] * 3600, q[6] * 3600, q[7] * 3600, q[8] * 3600};
        const std::vector<double> rates = fitted.rates();
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(nearRelative(rates[j], a[2 * j + 2], 1e-6)) << rates[j] << " against " << a[2 * j + 2];
    }
    // The design is chosen so that the check is exercised, and still most sets fit.
    EXPECT_GE(failures, 5);
    EXPECT_LE(failures, 25);
    RecordProperty("refused", failures);
}

TEST(CurveFit, ModelChoiceAndUnknownKinds)
{
    struct Row {
        int route, compartments, model;
    };
    const Row rows[] = {{1, 1, 1}, {2, 2, 5}, {3, 3, 9}, {2, 1, 4}, {4, 1, 11}, {1, 0, 11}};
    for (const Row& row : rows) {
        pmsd::CurveFitInput input;
        input.kind = 1;
        input.route = row.route;
        input.compartments = row.compartments;
        input.x = {1, 2, 3};
        input.y = {3, 2, 1};
        const auto result = pmsd::computeCurveFit(input);
        EXPECT_EQ(result.model, row.model);
        if (row.model == 11) {
            EXPECT_EQ(result.errorFlag, 1);
            EXPECT_EQ(result.fitted.size(), 3u);
        }
    }
    exchange::Folder folder;
    const std::vector<Line> lines{Line(3), Line(1, 2, 3)};
    folder.write("curvefit.txt", lines);
    EXPECT_FALSE(pmsd::runCurveFit(folder.path()));
    EXPECT_TRUE(folder.linesAfter("curvefit.txt", lines.size()).empty());
}

// With an infusion of T the start values look only at the observations from the last one
// at or before T; the fit itself uses all. Data that follow the infusion model exactly
// converge from either window.
TEST(CurveFit, InfusionFitsUseEveryObservation)
{
    for (const double infusion : {3.0, 0.25}) {
        SCOPED_TRACE(infusion);
        pmsd::CurveFitInput input;
        input.kind = 1;
        input.route = 2;
        input.compartments = 1;
        input.amount = 1000;
        input.infusionTime = infusion;
        input.x = {0.5, 1, 2, 4, 8};
        pmsd::FitState state;
        state.period = infusion;
        pmsd::Vector a = pmsd::allocVector(1, pmsd::kFitSlots);
        a[1] = 2;
        a[2] = 0.3;
        for (double x : input.x)
            input.y.push_back(pmsd::fittedCurveValue(4, x, a, state));
        const auto result = pmsd::computeCurveFit(input);
        EXPECT_EQ(result.errorFlag, 0);
        EXPECT_NEAR(result.a[1], 2, 1e-6);
        EXPECT_NEAR(result.a[2], 0.3, 1e-7);
        EXPECT_DOUBLE_EQ(result.q[1], 1000 / infusion / 0.3 / result.a[1] * (0.3 / result.a[2]));
        for (std::size_t i = 0; i < input.y.size(); ++i)
            EXPECT_NEAR(result.fitted[i], input.y[i], 1e-6);
    }
}

}  // namespace
