#include "fitequation.h"

#include "modelstate.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "Cp(t)=10.00*{exp(-0.20000*t)-exp(-1.00000*t)}");
    // Absorption slower than elimination: the factor is negative over a negative bracket.
    s.FitCoef = {8, 1.0, 0.2};
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "Cp(t)=-2.00*{exp(-1.00000*t)-exp(-0.20000*t)}");
}

TEST(CompartmentFitEquation, UnitsSeparatorAndModelsWithoutAnEquation)
{
    ModelState s = FittedBolus();
    s.BloodConcUnit = 2;  // ng/mL: 0.0125 mcg/mL is 12.50
    s.FitCoef = {0.0125, 0.25, 0.005, 0.0125};
    EXPECT_EQ(CompartmentFitEquation(s, u','), "Cp(t)=12,50*exp(-0,25000*t)+5,00*exp(-0,01250*t)");
    s.PkRoute = 2;
    s.PkCompartments = 1;
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "Cp(t)=12.50*{1-exp(-0.25000*T)}*exp{-0.25000*(t-T)}");
    s.PkRoute = 0;
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "");
    s.PkRoute = 1;
    s.PkCompartments = 4;
    EXPECT_EQ(CompartmentFitEquation(s, u'.'), "");
}

}  // namespace
