// The pharmacokinetic calculator against hand-worked examples and against the compartment
// model it finds: integrated as differential equations, it must give back the curve it came from.
#include "pkcalc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

void ExpectNearRelative(double actual, double expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * tolerance + 1e-300);
}

PkCalcInputs Exponential(double dose, int doseUnit, int concUnit, std::array<double, 3> coef,
                         std::array<double, 3> exponents)
{
    PkCalcInputs in;
    in.dose = dose;
    in.doseUnit = doseUnit;
    in.concUnit = concUnit;
    in.a = coef[0];
    in.b = coef[1];
    in.c = coef[2];
    in.alpha = exponents[0];
    in.beta = exponents[1];
    in.gamma = exponents[2];
    return in;
}

// Blood concentration [mcg/mL] at `t` of the mammillary model of `r` after a bolus `dose`
// [mcg] into the central compartment, by fourth-order Runge-Kutta on the amounts.
double IntegratedConcentration(const PkCalcResult& r, double dose, double t)
{
    std::array<double, 3> x = {dose, 0, 0};
    const auto rate = [&r](const std::array<double, 3>& a) {
        return std::array<double, 3>{-(r.K10 + r.K12 + r.K13) * a[0] + r.K21 * a[1] + r.K31 * a[2],
                                     r.K12 * a[0] - r.K21 * a[1], r.K13 * a[0] - r.K31 * a[2]};
    };
    const int steps = 20000;
    const double h = t / steps;
    for (int s = 0; s < steps; ++s) {
        const auto step = [&](const std::array<double, 3>& from, const std::array<double, 3>& k, double f) {
            return std::array<double, 3>{from[0] + f * k[0], from[1] + f * k[1], from[2] + f * k[2]};
        };
        const auto k1 = rate(x);
        const auto k2 = rate(step(x, k1, h / 2));
        const auto k3 = rate(step(x, k2, h / 2));
        const auto k4 = rate(step(x, k3, h));
        for (int i = 0; i < 3; ++i)
            x[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
    }
    return x[0] / r.V1;
}

TEST(PkCalculator, HandWorkedExamples)
{
    struct Row {
        const char* name;
        PkCalcInputs in;
        int compartments;
        std::array<double, 8> expected;  // V1, V2, V3 [mL], K10, K12, K21, K13, K31
    };
    PkCalcInputs moments;
    moments.method = kPkMomentAnalysis;
    moments.doseUnit = 1;
    moments.concUnit = 1;
    moments.dose = 1;
    moments.auc = 2;
    moments.mrt = 4;
    PkCalcInputs momentsInNanograms = moments;  // AUC 2000 (ng/mL)h is 2 (mcg/mL)h
    momentsInNanograms.concUnit = 2;
    momentsInNanograms.auc = 2000;
    const Row rows[] = {
        // 10 mg, A 8 and B 2 mcg/mL, alpha 3, beta 0.5: V1 = 10000/10, K21 = (8 x 0.5 + 2 x 3)/10,
        // K10 = 1.5/1, K12 = 3.5 - 2.5, V2 = 1000 x 1/1.
        {"two compartments", Exponential(10, 0, 1, {8, 2, 0}, {3, 0.5, 0}), 2, {1000, 1000, 0, 1.5, 1, 1, 0, 0}},
        // 10 mg, A 100 ng/mL, alpha 0.5: V1 = 10000 mcg / 0.1 mcg/mL.
        {"one compartment", Exponential(10, 0, 2, {100, 0, 0}, {0.5, 0, 0}), 1, {1e5, 0, 0, 0.5, 0, 0, 0, 0}},
        // A 100 and B 50 ng/mL, alpha 2 and beta 0.2: K21 = (0.02 + 0.1)/0.15 = 0.8, K10 = 0.4/0.8.
        {"two compartments, ng/mL",
         Exponential(10, 0, 2, {100, 50, 0}, {2, 0.2, 0}),
         2,
         {10000 / 0.15, 75000, 0, 0.5, 0.9, 0.8, 0, 0}},
        // B without beta: the one-compartment model of A and alpha alone.
        {"B without beta", Exponential(10, 0, 1, {8, 2, 0}, {3, 0, 0}), 1, {1250, 0, 0, 3, 0, 0, 0, 0}},
        // Moments: V1 = (D / AUC) MRT = (1/2) 4, K10 = 1/4.
        {"moments", moments, 1, {2, 0, 0, 0.25, 0, 0, 0, 0}},
        // AUC takes the concentration unit of A, B and C.
        {"moments, ng/mL", momentsInNanograms, 1, {2, 0, 0, 0.25, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PkCalcResult r = CalculatePkParameters(row.in);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.compartments, row.compartments);
        const double got[8] = {r.V1, r.V2, r.V3, r.K10, r.K12, r.K21, r.K13, r.K31};
        for (int i = 0; i < 8; ++i)
            ExpectNearRelative(got[i], row.expected[std::size_t(i)]);
    }
}

TEST(PkCalculator, FoundModelsGiveBackTheirCurve)
{
    struct Row {
        std::array<double, 3> coef;       // mcg/mL
        std::array<double, 3> exponents;  // 1/h, in any order
    };
    const Row rows[] = {{{6, 3, 1}, {5, 1, 0.1}},
                        {{1, 4, 0.5}, {0.2, 7, 1.5}},
                        {{2, 0.3, 0}, {0.05, 0.9, 0}},
                        {{0.02, 0.5, 3}, {30, 0.7, 2}}};
    const double dose = 10000;  // mcg
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        const PkCalcResult r = CalculatePkParameters(Exponential(10, 0, 1, row.coef, row.exponents));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // The rate constants sum to the exponents (trace of the model's matrix).
        const double exponentSum = row.exponents[0] + row.exponents[1] + row.exponents[2];
        ExpectNearRelative(r.K10 + r.K12 + r.K21 + r.K13 + r.K31, exponentSum, 1e-12);
        for (double t : {0.1, 1.0, 4.0}) {
            double curve = 0;
            for (int i = 0; i < 3; ++i)
                curve += row.coef[std::size_t(i)] * std::exp(-row.exponents[std::size_t(i)] * t);
            ExpectNearRelative(IntegratedConcentration(r, dose, t), curve, 1e-8);
        }
    }
}

TEST(PkCalculator, InputsWithoutACompartmentModelAreRefused)
{
    struct Row {
        const char* name;
        PkCalcInputs in;
    };
    PkCalcInputs noDose = Exponential(0, 0, 1, {8, 2, 0}, {3, 0.5, 0});
    PkCalcInputs noMrt;
    noMrt.method = kPkMomentAnalysis;
    noMrt.dose = 1;
    noMrt.auc = 2;
    const Row rows[] = {
        {"equal exponents, two compartments", Exponential(10, 0, 1, {8, 2, 0}, {3, 3, 0})},
        {"equal exponents, three compartments", Exponential(10, 0, 1, {6, 3, 1}, {5, 1, 5})},
        {"all exponents equal", Exponential(10, 0, 1, {6, 3, 1}, {2, 2, 2})},
        {"a volume beyond the double range", Exponential(1e306, 0, 1, {1e-300, 0, 0}, {1, 0, 0})},
        {"no dose", noDose},
        {"moments without MRT", noMrt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PkCalcResult r = CalculatePkParameters(row.in);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.isEmpty());
        for (double value : {r.V1, r.V2, r.V3, r.K10, r.K12, r.K21, r.K13, r.K31})
            EXPECT_EQ(value, 0);
    }
}

TEST(PkCalculator, UnitsAndTheCalculateGate)
{
    EXPECT_EQ(PkUnitToMicrograms(0), 1000);
    EXPECT_EQ(PkUnitToMicrograms(1), 1);
    EXPECT_DOUBLE_EQ(PkUnitToMicrograms(3), 1e-6);
    EXPECT_TRUE(PkCalcInputsReady(Exponential(1, 0, 1, {1, 0, 0}, {1, 0, 0})));
    EXPECT_FALSE(PkCalcInputsReady(Exponential(1, 0, 1, {1, 0, 0}, {0, 0, 0})));
    PkCalcInputs moments;
    moments.method = kPkMomentAnalysis;
    moments.dose = 1;
    moments.auc = 1;
    EXPECT_FALSE(PkCalcInputsReady(moments));
    moments.mrt = 1;
    EXPECT_TRUE(PkCalcInputsReady(moments));
}

// The inputs Calculate waits for are those of the chosen method that are not above 0; the
// other method's inputs never count.
TEST(PkCalculator, MissingInputsNameTheChosenMethodsBoxes)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        int method;
        double dose, a, alpha, auc, mrt;
        std::vector<PkInput> missing;
    };
    const Row rows[] = {
        {kPkExponentialModel, 0, 0, 0, 5, 5, {PkInput::Dose, PkInput::A, PkInput::Alpha}},
        {kPkExponentialModel, 1, -2, 3, 0, 0, {PkInput::A}},
        {kPkExponentialModel, inf, 1, nan, 0, 0, {PkInput::Dose, PkInput::Alpha}},
        {kPkExponentialModel, 1, 1e-300, 1, 0, 0, {}},
        {kPkMomentAnalysis, 0, 5, 5, 0, 0, {PkInput::Dose, PkInput::Auc, PkInput::Mrt}},
        {kPkMomentAnalysis, 1, 0, 0, 2, -1, {PkInput::Mrt}},
        {kPkMomentAnalysis, 1, 0, 0, 2, 4, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        PkCalcInputs in = Exponential(r.dose, 0, 1, {r.a, 7, 7}, {r.alpha, 7, 7});
        in.method = r.method;
        in.auc = r.auc;
        in.mrt = r.mrt;
        EXPECT_EQ(PkCalcMissingInputs(in), r.missing);
        EXPECT_EQ(PkCalcInputsReady(in), r.missing.empty());
    }
}

}  // namespace
