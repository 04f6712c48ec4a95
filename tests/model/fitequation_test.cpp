#include "fitequation.h"

#include "modelstate.h"

#include "../support/FitTruths.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

ModelState FittedBolus()
{
    ModelState s;
    s.PkRoute = 1;
    s.PkCompartments = 2;
    s.BloodConcUnit = 1;
    s.FitCoef = {10, 0.2, 5, 2};
    s.ResultMaxima.PkFit = 15;
    return s;
}

TEST(CompartmentFit, IsShownOnlyAfterASuccessfulFitOfAModel)
{
    struct Row {
        const char* what;
        std::function<void(ModelState&)> change;
        bool shown;
    };
    const Row rows[] = {
        {"a successful fit", [](ModelState&) {}, true},
        {"transdermal data have no compartment model", [](ModelState& s) { s.PkRoute = 0; }, false},
        {"no compartment count", [](ModelState& s) { s.PkCompartments = 0; }, false},
        {"four compartments", [](ModelState& s) { s.PkCompartments = 4; }, false},
        {"the engine found no fit", [](ModelState& s) { s.FitErrorFlag = 1; }, false},
        {"no fitted curve", [](ModelState& s) { s.ResultMaxima.PkFit = 0; }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModelState s = FittedBolus();
        r.change(s);
        EXPECT_EQ(HasCompartmentFit(s), r.shown);
    }
}

// The equation shows the coefficient the fitted curve is drawn with: the engine's oral
// one-compartment curve is A ka / (ka - K10) (exp(-K10 t) - exp(-ka t)), so A 8, K10 0.2 and
// ka 1 are printed as 8 / 0.8 = 10.
TEST(CompartmentFitEquation, OralOneCompartmentShowsTheCurvesCoefficient)
{
    ModelState s = FittedBolus();
    s.PkRoute = 3;
    s.PkCompartments = 1;
    s.FitCoef = {8, 0.2, 1.0};
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "Cp(t)=1.00000E+01*{exp(-2.00000E-01*t)-exp(-1.00000E+00*t)}");
    // Absorption slower than elimination: the factor is negative over a negative bracket.
    s.FitCoef = {8, 1.0, 0.2};
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "Cp(t)=-2.00000E+00*{exp(-1.00000E+00*t)-exp(-2.00000E-01*t)}");
}

// Coefficients and rates keep six significant digits, as the pages show results: a level of
// nanograms per mL in mcg/mL and a slow elimination are not rounded to 0.
TEST(CompartmentFitEquation, SmallCoefficientsAndRatesKeepTheirDigits)
{
    ModelState s = FittedBolus();  // two compartments in mcg/mL
    s.FitCoef = {0.00221, 0.15, 0.0000347, 0.0000125};
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "Cp(t)=2.21000E-03*exp(-1.50000E-01*t)+3.47000E-05*exp(-1.25000E-05*t)");
}

TEST(CompartmentFitEquation, UnitsSeparatorAndModelsWithoutAnEquation)
{
    ModelState s = FittedBolus();
    s.BloodConcUnit = 2;  // ng/mL: 0.0125 mcg/mL is 12.5
    s.FitCoef = {0.0125, 0.25, 0.005, 0.0125};
    EXPECT_EQ(CompartmentFitEquation(s, u','), "Cp(t)=1,25000E+01*exp(-2,50000E-01*t)+5,00000E+00*exp(-1,25000E-02*t)");
    s.PkRoute = 2;
    s.PkCompartments = 1;
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "Cp(t)=1.25000E+01*{1-exp(-2.50000E-01*T)}*exp{-2.50000E-01*(t-T)}");
    s.PkRoute = 0;
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "");
    s.PkRoute = 1;
    s.PkCompartments = 4;
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "");
}

}  // namespace

namespace {

// The coefficients the fitter reports for the exact model of `body` given by `route` (1 bolus,
// 2 infusion, 3 oral with absorption rate `ka`): the engine's own parameters, in the order
// the fit keeps them.
std::array<double, 9> ExactCoefficients(int route, const fittruth::Body& body, double ka, const fittruth::Dosing& d)
{
    std::array<double, 9> a{};
    const std::vector<double> rates = body.rates();
    const std::vector<double> peripheral = body.peripheral();
    const double f = d.bioavailability / 100;
    if (route == 3) {
        std::vector<double> roots = rates;
        roots.push_back(ka);
        const auto term = [&](double r) {
            return f * d.dose * ka / body.v1 * fittruth::residueAt(r, roots, peripheral);
        };
        if (body.compartments == 1)
            return {f * d.dose / body.v1, rates[0], ka};
        a[0] = -term(ka);  // the absorption pair enters with a minus sign
        a[1] = ka;
        for (std::size_t j = 0; j < rates.size(); ++j) {
            a[2 + 2 * j] = term(rates[j]);
            a[3 + 2 * j] = rates[j];
        }
        return a;
    }
    for (std::size_t j = 0; j < rates.size(); ++j) {
        const double r = rates[j];
        const double bolus = d.dose / body.v1 * fittruth::residueAt(r, rates, peripheral);
        // An infusion's pair is given by its value at the infusion's end; one compartment by
        // its plateau.
        a[2 * j] = route == 1               ? bolus
                   : body.compartments == 1 ? bolus / d.infusionTime / r
                                            : bolus / d.infusionTime / r * (1 - std::exp(-r * d.infusionTime));
        a[2 * j + 1] = r;
    }
    return a;
}

TEST(CompartmentFitValue, FollowsTheClosedFormOfEveryRouteAndCompartmentCount)
{
    const fittruth::Body bodies[] = {
        {1, 5000, 0.3, 0, 0, 0, 0}, {2, 5000, 0.3, 0.5, 0.2, 0, 0}, {3, 5000, 0.3, 0.5, 0.2, 0.1, 0.05}};
    const fittruth::Dosing dosing{1e6, 1.3, 80};
    const double ka = 1.7;
    for (int route = 1; route <= 3; ++route) {
        for (const fittruth::Body& body : bodies) {
            SCOPED_TRACE(::testing::Message() << "route " << route << " compartments " << body.compartments);
            ModelState s;
            s.PkRoute = qint16(route);
            s.PkCompartments = qint16(body.compartments);
            s.PkInfusionTime = dosing.infusionTime;
            s.FitCoef = ExactCoefficients(route, body, ka, dosing);
            for (const double t : {0.0, 0.2, 0.65, 1.3, 1.31, 2.0, 6.0, 24.0}) {
                const double truth = fittruth::concentration(route, body, ka, t, dosing);
                EXPECT_NEAR(CompartmentFitValue(s, t), truth, 1e-9 * std::max(1.0, truth)) << "t " << t;
            }
        }
    }
}

TEST(CompartmentFitCurve, StepsOverTheExportedSpanThroughTheObservedTimesAndTheInfusionsEnd)
{
    ModelState s;
    s.PkRoute = 2;
    s.PkCompartments = 2;
    s.PkInfusionTime = 1.3;
    s.FitCoef = {120, 0.9, 30, 0.06};
    s.LastTimeIndex = 3;
    s.TimePoints = {0.5, 2, 7, 24, 99};  // the last one is not observed
    for (int k = 0; k <= 50; ++k)
        s.DataTime2.push_back(0.02 * k * 24);
    const FittedCurve curve = CompartmentFitCurve(s, 6);
    const std::vector<double> times = {0, 0.5, 1.3, 2, 4, 7, 8, 12, 16, 20, 24};
    ASSERT_EQ(curve.Times.size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(curve.Times[i], times[i], 1e-12) << i;
        EXPECT_EQ(curve.Values[i], CompartmentFitValue(s, curve.Times[i])) << i;
    }
    EXPECT_NEAR(curve.Values[2], 150, 1e-9);  // the pairs' values at the infusion's end
    // Nothing to draw without a model, without an exported span or without a step.
    EXPECT_TRUE(CompartmentFitCurve(s, 0).Times.empty());
    s.PkRoute = 0;
    EXPECT_TRUE(CompartmentFitCurve(s, 6).Times.empty());
    s.PkRoute = 2;
    s.DataTime2 = {0, 24};
    EXPECT_FALSE(CompartmentFitCurve(s, 6).Times.empty());
    s.DataTime2 = {0};
    EXPECT_TRUE(CompartmentFitCurve(s, 6).Times.empty());
    // A one-compartment oral fit with Ka equal to K10 has no curve of that form to draw.
    s.DataTime2 = {0, 24};
    s.PkRoute = 3;
    s.PkCompartments = 1;
    s.FitCoef = {8, 0.5, 0.5};
    EXPECT_TRUE(CompartmentFitCurve(s, 6).Times.empty());
    EXPECT_EQ(CompartmentFitValue(s, 2), 0);
}

}  // namespace
