/*
 * Checks the fit models through their public functions: values and analytic parameter derivatives
 * from evaluateFitModel, the reordering and derived quantities of deriveFitParameters, and
 * fitParameterCount. The helpers build one-based parameter vectors of kFitSlots slots and one
 * FitState whose amount, infusion time, rate, thickness, vehicle concentration and series length
 * feed every hand-worked expectation. Each test compares the engine with central differences, with
 * closed forms worked from those state numbers, or with the curve as it was before a reordering.
 */
#include "fitmodels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Values go to slots 1 to n of a one-based vector; the slots past values.size() stay as
// allocVector left them.
pmsd::Vector params(const std::vector<double>& values)
{
    pmsd::Vector a = pmsd::allocVector(1, pmsd::kFitSlots);
    for (std::size_t j = 0; j < values.size(); ++j)
        a[static_cast<int>(j) + 1] = values[j];
    return a;
}

// The parameter count is taken from the model itself. Derivatives go to dyda when given, otherwise
// to a scratch vector that is thrown away, so callers that only want the value need no buffer.
double value(int model, double x, const pmsd::Vector& a, const pmsd::FitState& state, pmsd::Vector* dyda = nullptr)
{
    pmsd::Vector scratch = pmsd::allocVector(1, pmsd::kFitSlots);
    double v = 0;
    pmsd::evaluateFitModel(model, x, a, v, dyda ? *dyda : scratch, pmsd::fitParameterCount(model), state);
    return v;
}

// Worked numbers below use these values. Amount 800 gives model 7's q[1] of 800 and model 10's 800
// at time 0. Rate 400 gives model 4's 400 / 0.36 / 0.2. Thickness 0.01 is the L of models 0 and
// 10, and vehicleConc 100 is model 0's Cveh.
pmsd::FitState stateFor()
{
    pmsd::FitState state;
    state.amount = 800;
    state.period = 2;  // infusion time [h] for models 4 to 6
    state.infusionRate = 400;
    state.thickness = 0.01;
    state.vehicleConc = 100;
    state.seriesTerms = 1000;
    return state;
}

// Parameters in order a1 to ap, and the x points at which to check them.
struct ModelCase {
    int model;
    std::vector<double> a;
    std::vector<double> x;
};

// Every model at points on both sides of an infusion's end: the analytic derivatives match
// central differences.
TEST(FitModels, DerivativesMatchCentralDifferences)
{
    // For models 4 to 6 the points straddle the 2 h infusion end, so both branches are
    // differentiated. Model 0's points lie inside the 0.01 thickness.
    const ModelCase cases[] = {
        {0, {0.05, 3}, {0, 0.001, 0.004, 0.007, 0.0099}},
        {1, {5, 0.4}, {0, 0.5, 3, 10}},
        {2, {5, 2, 1, 0.2}, {0.2, 1, 6}},
        {3, {5, 3, 2, 0.5, 1, 0.05}, {0.2, 1, 6, 30}},
        {4, {5, 0.4}, {0.5, 1.9, 2.5, 8}},
        {5, {5, 2, 1, 0.2}, {0.5, 1.9, 2.5, 8}},
        {6, {5, 3, 2, 0.5, 1, 0.05}, {0.5, 1.9, 2.5, 8, 30}},
        {7, {4, 0.2, 1.5}, {0.3, 2, 10}},
        {8, {6, 2.5, 4, 0.8, 2, 0.1}, {0.3, 2, 10}},
        {9, {7, 3, 4, 1, 2, 0.3, 1, 0.05}, {0.3, 2, 10, 40}},
        {10, {2.5}, {0.01, 0.3, 2}},
    };
    const pmsd::FitState state = stateFor();
    for (const ModelCase& c : cases) {
        const int p = pmsd::fitParameterCount(c.model);
        // A row of the wrong length would otherwise be differentiated in slots the case never set.
        ASSERT_EQ(static_cast<std::size_t>(p), c.a.size()) << "model " << c.model;
        for (double x : c.x) {
            SCOPED_TRACE(testing::Message() << "model " << c.model << " x " << x);
            pmsd::Vector dyda = pmsd::allocVector(1, pmsd::kFitSlots);
            const pmsd::Vector a = params(c.a);
            value(c.model, x, a, state, &dyda);
            for (int j = 1; j <= p; ++j) {
                // The step is relative to the parameter, so a zero parameter would give h = 0; no
                // case has one.
                const double h = 1e-6 * std::fabs(a[j]);
                pmsd::Vector up = a;
                pmsd::Vector down = a;
                up[j] += h;
                down[j] -= h;
                const double numeric = (value(c.model, x, up, state) - value(c.model, x, down, state)) / (2 * h);
                // The added 1e-9 absolute term keeps derivatives near zero from being held to a
                // purely relative bound.
                EXPECT_NEAR(dyda[j], numeric, 1e-6 * (std::fabs(numeric) + 1e-3)) << "parameter " << j;
            }
        }
    }
}

TEST(FitModels, ValuesAtTheEdges)
{
    const pmsd::FitState state = stateFor();
    pmsd::Vector dyda = pmsd::allocVector(1, pmsd::kFitSlots);

    // At x = 0 the exponent of model 1 vanishes, which leaves a1 = 5, a derivative of 1 by a1 and
    // 0 by a2.
    EXPECT_DOUBLE_EQ(value(1, 0, params({5, 0.4}), state, &dyda), 5);
    EXPECT_EQ(dyda[1], 1);
    EXPECT_EQ(dyda[2], 0);

    // Infusion of 2 h: equal values on both branches at T; model 5 gives A + B there.
    const double atEnd = value(4, 2, params({5, 0.4}), state);
    // The rising branch at T = 2 with k = 0.4 gives 5 (1 - e^-0.8).
    EXPECT_NEAR(atEnd, 5 * (1 - std::exp(-0.8)), 1e-12);
    // Just past T, the falling branch must agree to 1e-8, so the curve does not jump at the
    // infusion end.
    EXPECT_NEAR(value(4, 2 + 1e-9, params({5, 0.4}), state), atEnd, 1e-8);
    // 6 = 5 + 1, the coefficients in slots 1 and 3.
    EXPECT_NEAR(value(5, 2, params({5, 2, 1, 0.2}), state), 6, 1e-12);

    // Model 0 at the surface: G = 1.
    EXPECT_DOUBLE_EQ(value(0, 0, params({0.05, 3}), state, &dyda), 3);
    EXPECT_EQ(dyda[1], 0);
    EXPECT_EQ(dyda[2], 1);

    // Model 10 at time 0: the truncated series leaves Q (1 - 8/pi^2 sum_0^1000 1/(2k+1)^2).
    double tail = 0;
    for (int k = 0; k <= 1000; ++k)
        tail += 1.0 / ((2.0 * k + 1) * (2.0 * k + 1));
    // The expectations use this seven-decimal pi and not M_PI. The gap of about 5e-8 exceeds the
    // 1e-9 and 1e-12 tolerances used with it.
    const double pi = 3.1415926;
    // The series tail past k = 1000 is about 1/4004. After the 8/pi^2 factor and the amount of
    // 800, that leaves about 0.16, which is why the next check expects a positive value.
    EXPECT_NEAR(value(10, 0, params({2.5}), state, &dyda), 800 * (1 - 8 / (pi * pi) * tail), 1e-9);
    EXPECT_GT(value(10, 0, params({2.5}), state), 0);
    EXPECT_EQ(dyda[1], 0);

    // Models outside 0 to 10 report no parameters.
    EXPECT_EQ(pmsd::fitParameterCount(11), 0);
    EXPECT_EQ(pmsd::fitParameterCount(-1), 0);
}

TEST(FitModels, SkinProfileSumsTheChosenNumberOfTerms)
{
    pmsd::FitState three = stateFor();
    three.seriesTerms = 3;
    const pmsd::Vector a = params({0.01, 2});
    const double pi = 3.1415926;
    const double x = 0.003;
    double series = 0;
    // Here a1 = 0.01 is the factor in the exponent and a2 = 2 scales the profile. The loop stops
    // at three terms because seriesTerms is 3.
    for (int k = 1; k <= 3; ++k)
        series += std::sin(k * pi * x / 0.01) * std::exp(-k * k * pi * pi * 0.01) / k;
    EXPECT_NEAR(value(0, x, a, three), 2 * (1 - x / 0.01 - 2 / pi * series), 1e-12);
}

// Reordered parameters must describe the same curve: model 7 rescales its coefficient when
// it exchanges k and ka, model 8 changes the sign of the pairs it moves past the absorption.
TEST(FitModels, ReorderingKeepsTheFittedCurve)
{
    // Each case lists its pairs out of the order the model sorts them into, so deriveFitParameters
    // has to move them.
    const ModelCase cases[] = {
        {7, {3, 1.5, 0.5}, {0.2, 1, 3, 10}},
        {8, {6, 0.1, 4, 0.8, 2, 2.5}, {0.2, 1, 3, 10}},
        {2, {1, 2, 5, 0.2}, {0.2, 1, 3, 10}},
        {3, {1, 0.1, 2, 1, 3, 10}, {0.2, 1, 3, 10}},
        {5, {5, 0.2, 1, 2}, {0.5, 1, 3, 10}},
        {6, {1, 0.1, 2, 1, 3, 10}, {0.5, 1, 3, 10}},
        {9, {7, 3, 1, 0.05, 2, 0.3, 4, 1}, {0.2, 1, 3, 10}},
    };
    const pmsd::FitState state = stateFor();
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.model);
        pmsd::Vector a = params(c.a);
        std::vector<double> before;
        for (double x : c.x)
            before.push_back(pmsd::fittedCurveValue(c.model, x, a, state));
        pmsd::Vector q = pmsd::allocVector(1, pmsd::kFitSlots);
        // The call may rewrite a in place. The loop after it evaluates the rewritten a against the
        // values taken before.
        pmsd::deriveFitParameters(c.model, a, q, 1.0, state);
        for (std::size_t i = 0; i < c.x.size(); ++i)
            EXPECT_NEAR(pmsd::fittedCurveValue(c.model, c.x[i], a, state), before[i],
                        1e-12 * std::fabs(before[i]) + 1e-15);
    }

    pmsd::Vector a7 = params({3, 1.5, 0.5});
    pmsd::Vector q = pmsd::allocVector(1, pmsd::kFitSlots);
    pmsd::deriveFitParameters(7, a7, q, 1.0, state);
    // {3, 1.5, 0.5} becomes {1, 0.5, 1.5}: the two rates trade places and the coefficient becomes
    // 3 * 0.5 / 1.5 = 1. q[1] is then the amount divided by that 1.
    EXPECT_DOUBLE_EQ(a7[1], 1.0);
    EXPECT_EQ(a7[2], 0.5);
    EXPECT_EQ(a7[3], 1.5);
    EXPECT_DOUBLE_EQ(q[1], 800 / 1.0);

    // Model 2 orders by coefficient, model 5 by rate.
    pmsd::Vector a2 = params({10, 0.2, 5, 2});
    pmsd::deriveFitParameters(2, a2, q, 1.0, state);
    // The pair (10, 0.2) stays first because 10 is above 5. For model 5 the same input puts (5, 2)
    // first because rate 2 is above 0.2.
    EXPECT_EQ(a2[1], 10);
    EXPECT_EQ(a2[2], 0.2);
    pmsd::Vector a5 = params({10, 0.2, 5, 2});
    pmsd::deriveFitParameters(5, a5, q, 1.0, state);
    EXPECT_EQ(a5[1], 5);
    EXPECT_EQ(a5[2], 2);
    pmsd::Vector a3 = params({1, 0.1, 2, 1, 3, 10});
    pmsd::deriveFitParameters(3, a3, q, 1.0, state);
    // The rates end up 10, 1 and 0.1, the largest first.
    EXPECT_EQ(a3[2], 10);
    EXPECT_EQ(a3[4], 1);
    EXPECT_EQ(a3[6], 0.1);
}

TEST(FitModels, DerivedParametersOfTheSimpleModels)
{
    pmsd::FitState state = stateFor();
    pmsd::Vector q = pmsd::allocVector(1, pmsd::kFitSlots);
    pmsd::Vector a = params({0.2, 0.36});
    pmsd::deriveFitParameters(1, a, q, 1.0, state);
    // 800 / 0.2 gives 4000, and 0.36 / 3600 gives 1e-4.
    EXPECT_DOUBLE_EQ(q[1], 4000);    // V1 = dose / A [mL]
    EXPECT_DOUBLE_EQ(q[4], 0.0001);  // K10 = 0.36 1/h in 1/s
    pmsd::deriveFitParameters(4, a, q, 1.0, state);
    EXPECT_DOUBLE_EQ(q[1], 400 / 0.36 / 0.2);
    a = params({0.5});
    pmsd::deriveFitParameters(10, a, q, 1.0, state);
    // L^2 a1 / 3600 with L = 0.01 and a1 = 0.5.
    EXPECT_DOUBLE_EQ(q[1], 0.01 * 0.5 * 0.01 / 3600);
    // Model 0: D = L^2 a1 / t with t in s; M at the steady state a1 -> large is K Cveh L / 2.
    state.period = 7200;
    a = params({50, 2});
    pmsd::deriveFitParameters(0, a, q, 1.0, state);
    EXPECT_DOUBLE_EQ(q[1], 0.01 * 50 * 0.01 / 7200);
    EXPECT_EQ(q[2], 2);
    // K is a2 = 2, so the check is 0.5 * 2 * 100 * 0.01.
    EXPECT_NEAR(q[3], 0.5 * 2 * 100 * 0.01, 1e-12);
}

}  // namespace
