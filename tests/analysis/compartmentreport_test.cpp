/*
 * Checks the text that CompartmentFitReport and CompartmentFitEquation build from a fitted
 * ModelState, line by line and character by character. Each case is written as a compact Fit
 * record, which StateOf copies into a fresh state before ExpectLines compares the lines. The cases
 * cover routes 1 to 3 with one to three compartments, the digits shown for concentrations, and a
 * read-back of the printed oral one-compartment numbers against its closed-form curve. They also
 * cover Ka equal to K10, a comma decimal separator, and states with route or compartment count 0,
 * which give an empty report.
 */
#include "compartmentreport.h"

#include "fitequation.h"
#include "modelstate.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

// The test cases write route 1 as bolus, 2 as infusion and 3 as oral, and the expected lines show
// unit 0 as mg/mL, 1 as mcg/mL and 2 as ng/mL.
struct Fit {
    qint16 route;
    qint16 compartments;
    qint16 unit;
    // Coefficients are in the order the report prints them; slots past the model's count stay
    // zero.
    std::array<double, 9> coefficients;
    double ss;
    double aic;
    // Slots 0 to 2 are printed as V1 to V3 in mL and slots 3 onward as rate constants in 1/s.
    // Which slots appear depends on the compartment count.
    std::array<double, 9> parameters;
};

ModelState StateOf(const Fit& fit)
{
    ModelState s;
    s.PkRoute = fit.route;
    s.PkCompartments = fit.compartments;
    s.BloodConcUnit = fit.unit;
    s.FitCoef = fit.coefficients;
    s.FitSS = fit.ss;
    s.FitAIC = fit.aic;
    s.PkModelParam = fit.parameters;
    // Every case gets a nonzero fit maximum; none of these tests varies it.
    s.ResultMaxima.PkFit = 1;
    return s;
}

void ExpectLines(const QStringList& report, const QStringList& expected)
{
    // The count is asserted first, so a short report cannot be indexed past its end. The joined
    // report shows every line when the counts differ.
    ASSERT_EQ(report.size(), expected.size()) << report.join('|').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(report[i], expected[i]) << "line " << i + 1;
}

// The worked example: i.v. bolus, one compartment, mcg/mL.
TEST(CompartmentFitReport, WorkedExampleLineForLine)
{
    // K10 is 0.25 / 3600 = 6.944e-5 per second, printed as 6.94400E-05. C0 prints as 12.5000, six
    // significant digits in fixed form, while the rates print in exponent form.
    const ModelState s = StateOf({1, 1, 1, {12.5, 0.25}, 0.0123, -10.5, {8000, 0, 0, 0.00006944}});
    const QStringList report = CompartmentFitReport(s, u'.');
    // There are twelve lines: a header, the model, a blank, two coefficients, the numeric
    // equation, a blank, SS and AIC, a blank, and the parameters. Index 5 is the numeric equation.
    ExpectLines(report, {"+++ Curve Fitting is Completed +++", "Cp(t)=C0*exp(-K10*t)", "", "C0 [mcg/mL] = 12.5000",
                         "K10 [1/h] = 2.50000E-01", "Cp(t)=1.25000E+01*exp(-2.50000E-01*t)", "", "SS = 1.23000E-02",
                         "AIC = -1.05000E+01", "", "V1 [mL] = 8.00000E+03", "K10 [1/s] = 6.94400E-05"});
    // The graph's note carries the same equation.
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), report.value(5));
}

// One fit of every other route and compartment count, hand-worked: the model equation, the
// coefficients in their order, the equation with numbers, and the parameters of the count.
TEST(CompartmentFitReport, EveryOtherModelLineForLine)
{
    const QString head = QStringLiteral("+++ Curve Fitting is Completed +++");
    struct Row {
        const char* what;
        Fit fit;
        QStringList lines;
    };
    // Micro constants of A = 10, alpha 0.2, B = 5, beta 2. K21 = (A beta + B alpha) / (A + B) = 21
    // / 15 = 1.4, and K10 = alpha beta / K21 = 0.4 / 1.4 = 0.285714.
    const double k10 = 0.4 / 1.4;
    // K12 = alpha + beta - K21 - K10 = 0.514286. With V1 = 1000 / 15 = 66.6667, V2 = V1 K12 / K21
    // = 24.4898, as the expected line shows.
    const double k12 = 2.2 - 1.4 - k10;
    // In the ng/mL row the coefficients are held in mcg/mL: 0.006 prints as 6.00000, and the rates
    // are unchanged. In the oral two- and three-compartment rows the negative term and Ka come
    // first.
    const Row rows[] = {
        {"bolus, two compartments",
         {1,
          2,
          1,
          {10, 0.2, 5, 2},
          1.5e-3,
          -40.25,
          {1000.0 / 15, 1000.0 / 15 * k12 / 1.4, 0, k10 / 3600, k12 / 3600, 1.4 / 3600}},
         {head, "Cp(t)=A*exp(-alpha*t)+B*exp(-beta*t)", "", "A [mcg/mL] = 10.0000", "alpha [1/h] = 2.00000E-01",
          "B [mcg/mL] = 5.00000", "beta [1/h] = 2.00000E+00",
          "Cp(t)=1.00000E+01*exp(-2.00000E-01*t)+5.00000E+00*exp(-2.00000E+00*t)", "", "SS = 1.50000E-03",
          "AIC = -4.02500E+01", "", "V1 [mL] = 6.66667E+01", "V2 [mL] = 2.44898E+01", "K10 [1/s] = 7.93651E-05",
          "K12 [1/s] = 1.42857E-04", "K21 [1/s] = 3.88889E-04"}},
        {"bolus, three compartments in ng/mL",
         {1, 3, 2, {0.006, 3, 0.003, 0.5, 0.001, 0.05}, 0.025, 12.5, {1e5, 2e5, 3e5, 1e-4, 2e-4, 3e-4, 4e-4, 5e-5}},
         {head,
          "Cp(t)=A*exp(-alpha*t)+B*exp(-beta*t)+C*exp(-gamma*t)",
          "",
          "A [ng/mL] = 6.00000",
          "alpha [1/h] = 3.00000E+00",
          "B [ng/mL] = 3.00000",
          "beta [1/h] = 5.00000E-01",
          "C [ng/mL] = 1.00000",
          "gamma [1/h] = 5.00000E-02",
          "Cp(t)=6.00000E+00*exp(-3.00000E+00*t)+3.00000E+00*exp(-5.00000E-01*t)+1.00000E+00*exp(-5.00000E-02*t)",
          "",
          "SS = 2.50000E-02",
          "AIC = 1.25000E+01",
          "",
          "V1 [mL] = 1.00000E+05",
          "V2 [mL] = 2.00000E+05",
          "V3 [mL] = 3.00000E+05",
          "K10 [1/s] = 1.00000E-04",
          "K12 [1/s] = 2.00000E-04",
          "K21 [1/s] = 3.00000E-04",
          "K13 [1/s] = 4.00000E-04",
          "K31 [1/s] = 5.00000E-05"}},
        {"infusion, one compartment",
         {2, 1, 1, {20, 0.3}, 0.5, 1, {500, 0, 0, 0.3 / 3600}},
         {head, "Cp(t)=A*{1-exp(-K10*T)}*exp{-K10*(t-T)} after infusion (T: infusion time)", "", "A [mcg/mL] = 20.0000",
          "K10 [1/h] = 3.00000E-01", "Cp(t)=2.00000E+01*{1-exp(-3.00000E-01*T)}*exp{-3.00000E-01*(t-T)}", "",
          "SS = 5.00000E-01", "AIC = 1.00000E+00", "", "V1 [mL] = 5.00000E+02", "K10 [1/s] = 8.33333E-05"}},
        {"infusion, two compartments",
         {2, 2, 1, {4, 1.5, 2, 0.1}, 0.25, -3, {100, 200, 0, 1e-4, 2e-4, 3e-4}},
         {head, "Cp(t)=A*exp{-alpha*(t-T)}+B*exp{-beta*(t-T)} after infusion (T: infusion time)", "",
          "A [mcg/mL] = 4.00000", "alpha [1/h] = 1.50000E+00", "B [mcg/mL] = 2.00000", "beta [1/h] = 1.00000E-01",
          "Cp(t)=4.00000E+00*exp{-1.50000E+00*(t-T)}+2.00000E+00*exp{-1.00000E-01*(t-T)}", "", "SS = 2.50000E-01",
          "AIC = -3.00000E+00", "", "V1 [mL] = 1.00000E+02", "V2 [mL] = 2.00000E+02", "K10 [1/s] = 1.00000E-04",
          "K12 [1/s] = 2.00000E-04", "K21 [1/s] = 3.00000E-04"}},
        {"infusion, three compartments",
         {2, 3, 1, {4, 2, 2, 0.5, 1, 0.02}, 0.125, -7.5, {10, 20, 30, 1e-3, 2e-3, 3e-3, 4e-3, 5e-3}},
         {head,
          "Cp(t)=A*exp{-alpha*(t-T)}+B*exp{-beta*(t-T)}+C*exp{-gamma*(t-T)} after infusion (T: infusion time)",
          "",
          "A [mcg/mL] = 4.00000",
          "alpha [1/h] = 2.00000E+00",
          "B [mcg/mL] = 2.00000",
          "beta [1/h] = 5.00000E-01",
          "C [mcg/mL] = 1.00000",
          "gamma [1/h] = 2.00000E-02",
          "Cp(t)=4.00000E+00*exp{-2.00000E+00*(t-T)}+2.00000E+00*exp{-5.00000E-01*(t-T)}+1.00000E+00*exp{-2.00000E-02*("
          "t-T)}",
          "",
          "SS = 1.25000E-01",
          "AIC = -7.50000E+00",
          "",
          "V1 [mL] = 1.00000E+01",
          "V2 [mL] = 2.00000E+01",
          "V3 [mL] = 3.00000E+01",
          "K10 [1/s] = 1.00000E-03",
          "K12 [1/s] = 2.00000E-03",
          "K21 [1/s] = 3.00000E-03",
          "K13 [1/s] = 4.00000E-03",
          "K31 [1/s] = 5.00000E-03"}},
        {"oral, one compartment: A is the equation's F D / V1 ka / (ka - K10), 8 / 0.8",
         {3, 1, 1, {8, 0.2, 1}, 0.04, -20, {1000, 0, 0, 0.2 / 3600, 0, 0, 0, 0, 1.0 / 3600}},
         {head, "Cp(t)=A*{exp(-K10*t)-exp(-Ka*t)}", "", "A [mcg/mL] = 10.0000", "K10 [1/h] = 2.00000E-01",
          "Ka [1/h] = 1.00000E+00", "Cp(t)=1.00000E+01*{exp(-2.00000E-01*t)-exp(-1.00000E+00*t)}", "",
          "SS = 4.00000E-02", "AIC = -2.00000E+01", "", "V1 [mL] = 1.00000E+03", "K10 [1/s] = 5.55556E-05"}},
        {"oral, two compartments: C and Ka first, a leading minus",
         {3, 2, 1, {12.3, 2, 8, 0.8, 4.3, 0.1}, 0.02, -25, {50, 60, 0, 1e-4, 2e-4, 3e-4}},
         {head, "Cp(t)=-C*exp(-Ka*t)+A*exp(-alpha*t)+B*exp(-beta*t)", "", "C [mcg/mL] = 12.3000",
          "Ka [1/h] = 2.00000E+00", "A [mcg/mL] = 8.00000", "alpha [1/h] = 8.00000E-01", "B [mcg/mL] = 4.30000",
          "beta [1/h] = 1.00000E-01",
          "Cp(t)=-1.23000E+01*exp(-2.00000E+00*t)+8.00000E+00*exp(-8.00000E-01*t)+4.30000E+00*exp(-1.00000E-01*t)", "",
          "SS = 2.00000E-02", "AIC = -2.50000E+01", "", "V1 [mL] = 5.00000E+01", "V2 [mL] = 6.00000E+01",
          "K10 [1/s] = 1.00000E-04", "K12 [1/s] = 2.00000E-04", "K21 [1/s] = 3.00000E-04"}},
        {"oral, three compartments",
         {3, 3, 1, {15, 3, 9, 1, 4, 0.2, 2, 0.02}, 0.01, -30, {1, 2, 3, 4, 5, 6, 7, 8}},
         {head,
          "Cp(t)=-D*exp(-Ka*t)+A*exp(-alpha*t)+B*exp(-beta*t)+C*exp(-gamma*t)",
          "",
          "D [mcg/mL] = 15.0000",
          "Ka [1/h] = 3.00000E+00",
          "A [mcg/mL] = 9.00000",
          "alpha [1/h] = 1.00000E+00",
          "B [mcg/mL] = 4.00000",
          "beta [1/h] = 2.00000E-01",
          "C [mcg/mL] = 2.00000",
          "gamma [1/h] = 2.00000E-02",
          "Cp(t)=-1.50000E+01*exp(-3.00000E+00*t)+9.00000E+00*exp(-1.00000E+00*t)+4.00000E+00*exp(-2.00000E-01*t)+2."
          "00000E+00*exp(-2.00000E-02*t)",
          "",
          "SS = 1.00000E-02",
          "AIC = -3.00000E+01",
          "",
          "V1 [mL] = 1.00000E+00",
          "V2 [mL] = 2.00000E+00",
          "V3 [mL] = 3.00000E+00",
          "K10 [1/s] = 4.00000E+00",
          "K12 [1/s] = 5.00000E+00",
          "K21 [1/s] = 6.00000E+00",
          "K13 [1/s] = 7.00000E+00",
          "K31 [1/s] = 8.00000E+00"}},
    };
    // SCOPED_TRACE puts the row's name on every failure inside ExpectLines.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ExpectLines(CompartmentFitReport(StateOf(r.fit), u'.'), r.lines);
    }
}

// The number after " = " in a report line.
double ValueOf(const QString& line)
{
    bool ok = false;
    // The text after the first " = " is parsed. A line such as "undefined" fails the ok check
    // instead of silently giving 0.
    const double value = line.section(QStringLiteral(" = "), 1).toDouble(&ok);
    EXPECT_TRUE(ok) << line.toStdString();
    return value;
}

// A one-compartment oral fit of F D / V1 = `level` [mcg/mL], K10 and Ka [1/h]: the report's
// coefficient lines put into its model equation, and its equation with numbers, give the
// curve of the one-compartment model, F D ka / (V1 (ka - K10)) (exp(-K10 t) - exp(-ka t)),
// to the digits they print (five decimals, or six significant digits in the equation).
TEST(CompartmentFitReport, OralOneCompartmentLinesGiveTheFittedCurve)
{
    struct Row {
        const char* what;
        double level, k10, ka;
        qint16 unit;
    };
    const Row rows[] = {
        {"absorption faster than elimination", 8, 0.2, 1, 1},
        {"absorption slower than elimination", 8, 1, 0.2, 1},
        {"in ng/mL", 0.0125, 0.15, 2.5, 2},
        {"close rates", 5, 0.3, 0.35, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // V1 is 1000 mL and K10 is given again in 1/s. The coefficients carry the level F D / V1,
        // K10 and Ka, and the report turns them into A.
        const ModelState s = StateOf({3, 1, r.unit, {r.level, r.k10, r.ka}, 0.01, -5, {1000, 0, 0, r.k10 / 3600}});
        const QStringList report = CompartmentFitReport(s, u'.');
        // There are thirteen lines: a header, the model, a blank, A, K10, Ka, the equation, a
        // blank, SS, AIC, a blank, V1 and K10.
        ASSERT_EQ(report.size(), 13) << report.join('|').toStdString();
        ASSERT_EQ(report[1], "Cp(t)=A*{exp(-K10*t)-exp(-Ka*t)}");
        ASSERT_TRUE(report[3].startsWith("A ")) << report[3].toStdString();
        const double a = ValueOf(report[3]);
        const double k10 = ValueOf(report[4]);
        const double ka = ValueOf(report[5]);
        // The pattern captures the coefficient and both rates in exponent form. The coefficient
        // may be negative: with Ka 0.2 below K10 1, A = 8 · 0.2 / (0.2 - 1) = -2, and the bracket
        // is negative too.
        const QRegularExpression numbers(QStringLiteral(
            R"(^Cp\(t\)=(-?[0-9.]+E[-+][0-9]+)\*\{exp\(-([0-9.]+E[-+][0-9]+)\*t\)-exp\(-([0-9.]+E[-+][0-9]+)\*t\)\}$)"));
        const QRegularExpressionMatch equation = numbers.match(report[6]);
        ASSERT_TRUE(equation.hasMatch()) << report[6].toStdString();
        // For ng/mL the report prints values 1000 times the held level, as in the ng/mL case of
        // the every-model test.
        const double f = r.unit == 2 ? 1000 : 1;
        for (double t : {0.25, 1.0, 3.0, 8.0, 24.0}) {
            SCOPED_TRACE(t);
            const double bracket = std::exp(-r.k10 * t) - std::exp(-r.ka * t);
            const double curve = f * r.level * r.ka / (r.ka - r.k10) * bracket;
            const double printed = a * (std::exp(-k10 * t) - std::exp(-ka * t));
            // The relative term covers the six printed digits, and the small absolute term covers
            // curves near zero, such as at early times.
            EXPECT_NEAR(printed, curve, 1e-5 * std::fabs(curve) + 5e-6);
            const double withNumbers =
                equation.captured(1).toDouble()
                * (std::exp(-equation.captured(2).toDouble() * t) - std::exp(-equation.captured(3).toDouble() * t));
            // The tolerance scales with the bracket, not the curve. In the close-rates row A = 5 ·
            // 0.35 / 0.05 = 35 multiplies a small difference, so errors from six-digit rates are
            // amplified by A.
            EXPECT_NEAR(withNumbers, curve, 0.005 * std::fabs(bracket) + 5e-6);
        }
    }
}

// Ka equal to K10 gives the curve no A {exp(-K10 t) - exp(-Ka t)} form: the report says so and
// prints no infinite coefficient; the graph's note carries the same words.
// A fitted concentration holds the six significant digits the engine hands back, and shows
// those, however small or large, as the rates beside it do.
TEST(CompartmentFitReport, ConcentrationsShowTheDigitsTheFitHolds)
{
    struct Row {
        double c0;  // mcg/mL
        qint16 unit;
        const char* line;
    };
    // 418.70479 rounds to six significant digits. 3.2e-9 and 1234567 switch to exponent form.
    // 1.23456e-7 mcg/mL shows as 0.000123456 ng/mL, and 2468.13 mcg/mL as 2.46813 mg/mL.
    const Row rows[] = {
        {418.70479, 1, "C0 [mcg/mL] = 418.705"},  {418.705, 1, "C0 [mcg/mL] = 418.705"},
        {3.2e-9, 1, "C0 [mcg/mL] = 3.20000E-09"}, {1.23456e-7, 2, "C0 [ng/mL] = 0.000123456"},
        {2468.13, 0, "C0 [mg/mL] = 2.46813"},     {1234567, 1, "C0 [mcg/mL] = 1.23457E+06"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // SS, AIC and all parameters are zero here; the report is still built, and index 3 is the
        // C0 line.
        const QStringList report = CompartmentFitReport(StateOf({1, 1, r.unit, {r.c0, 0.25}, 0, 0, {}}), u'.');
        EXPECT_EQ(report.value(3), QLatin1String(r.line));
    }
}

TEST(CompartmentFitReport, OralOneCompartmentWithKaEqualToK10IsUndefined)
{
    // Ka and K10 are both 0.5, so ka / (ka - K10) would divide by zero.
    const ModelState s = StateOf({3, 1, 1, {8, 0.5, 0.5}, 0.01, -5, {1000, 0, 0, 0.5 / 3600}});
    const QStringList report = CompartmentFitReport(s, u'.');
    ASSERT_EQ(report.size(), 13);
    // The A line prints "undefined" in place of a number.
    EXPECT_EQ(report[3], "A [mcg/mL] = undefined");
    EXPECT_EQ(report[6], "Cp(t) is undefined: Ka equals K10");
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), report[6]);
    // No line of the report may contain an infinity or NaN spelling.
    for (const QString& line : report)
        EXPECT_FALSE(line.contains(QStringLiteral("inf"), Qt::CaseInsensitive)
                     || line.contains(QStringLiteral("nan"), Qt::CaseInsensitive))
            << line.toStdString();
}

TEST(CompartmentFitReport, CommaLocaleAndStatesWithoutAModel)
{
    ModelState s = StateOf({1, 1, 1, {12.5, 0.25}, 0.0123, -10.5, {8000, 0, 0, 0.00006944}});
    // The separator applies to fixed form, to exponent form and to the numbers inside the equation
    // alike.
    const QStringList comma = CompartmentFitReport(s, u',');
    EXPECT_EQ(comma.value(3), "C0 [mcg/mL] = 12,5000");
    EXPECT_EQ(comma.value(5), "Cp(t)=1,25000E+01*exp(-2,50000E-01*t)");
    EXPECT_EQ(comma.value(7), "SS = 1,23000E-02");
    // Route 0 yields no lines at all, not a partial report.
    s.PkRoute = 0;
    EXPECT_TRUE(CompartmentFitReport(s, u'.').isEmpty());
    s.PkRoute = 1;
    // The route is restored first, so only the zero compartment count empties this report.
    s.PkCompartments = 0;
    EXPECT_TRUE(CompartmentFitReport(s, u'.').isEmpty());
}

}  // namespace
