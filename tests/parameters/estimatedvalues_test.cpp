// Which page-3 values the estimation named as their source gave, judged from the case alone.
#include "estimatedvalues.h"

#include "../support/EstimatedCases.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using estimatedcases::FromInVitro;
using estimatedcases::Predicted;

// One case per row: `base` builds a whole case, `change` alters it, and the four flags are whether
// Dsc, Dvs, Ksc and Cs are expected to count as given by the estimation.
struct Row {
    const char* what;
    void (*base)(ModelState&);
    std::function<void(ModelState&)> change;
    bool dsc, dvs, ksc, cs;
};

TEST(SkinValuesFromEstimation, NamesTheValuesTheInputsKeptGave)
{
    const Row rows[] = {
        {"predictive, all applied", Predicted, [](ModelState&) {}, true, true, true, true},
        {"predictive, Cs shown in mg/mL", Predicted,
         [](ModelState& s) {
             // Only the unit of the shown Cs differs here, and every value is still expected to be
             // credited.
             s.SkinParams.SurfaceConc = 193.015;
             s.SkinParams.SurfaceConcUnit = 1;
         },
         true, true, true, true},
        {"predictive, Dsc typed on page 3: Dvs and Cs were made from another", Predicted,
         [](ModelState& s) { s.SkinParams.Dsc = 5e-11; }, false, false, true, false},
        {"predictive, Dsc of MW 250 calculated and cancelled", Predicted,
         [](ModelState& s) {
             // Only the estimation record is changed, not page 3. Even so, Dsc and Dvs are
             // expected to lose their credit while Ksc keeps it.
             s.EstimationData.MolecularWeight = 250;
             s.EstimationData.Dsc = 5.52912e-11;
         },
         false, false, true, false},
        {"predictive, Cs of J 2 calculated and cancelled", Predicted,
         [](ModelState& s) {
             // A different flux with its own Cs takes the credit from Cs alone. The three
             // coefficients stay credited.
             s.EstimationData.FluxForCs = 2;
             s.EstimationData.Cs = 3.86030e4;
         },
         true, true, true, false},
        {"predictive, a Dsc typed in the dialog and applied beside MW 300", Predicted,
         [](ModelState& s) { s.SkinParams.Dsc = s.EstimationData.Dsc = 2.5e-10; }, false, false, true, false},
        {"predictive, h of an in vitro calculation since", Predicted,
         [](ModelState& s) { s.EstimationData.ThicknessSC = 0.001; }, true, true, true, false},
        {"predictive, one layer: Cs = (J / 3600) h / D", Predicted,
         [](ModelState& s) {
             // One layer has no Dvs or Ksc, so only Dsc and Cs can be credited here.
             s.ModelChoice.SkinLayers = 1;
             s.SkinParams.SurfaceConc = s.EstimationData.Cs = 1.78766e5;
         },
         true, false, false, true},
        {"predictive, one layer beside the Cs of two", Predicted, [](ModelState& s) { s.ModelChoice.SkinLayers = 1; },
         true, false, false, false},
        {"predictive, a matrix, which uses no Cs", Predicted, [](ModelState& s) { s.ModelChoice.Formulation = 1; },
         true, true, true, false},
        // The dialog shows page-3 coefficients typed with more digits to six and calculates
        // from those.
        {"predictive Cs alone from coefficients typed with more digits: (0.01 x 2 / 1E-06 + 0.001 / 1E-09) "
         "x 10 / 3600 = 2833.33 mcg/mL",
         FromInVitro,
         [](ModelState& s) {
             // Source 2 on the in vitro base. Each coefficient differs from a round value only
             // past the sixth significant digit, yet only Cs is expected to be credited.
             s.ParameterSource = 2;
             s.SkinParams.Dsc = 1.0000012e-9;
             s.SkinParams.Dvs = 1.0000004e-6;
             s.SkinParams.Ksc = 2.0000003;
             s.EstimationData.FluxForCs = 10;
             s.SkinParams.SurfaceConc = s.EstimationData.Cs = 2833.33;
         },
         false, false, false, true},
        {"predictive Dvs alone from a Dsc typed with more digits: 1000 x 1E-09", FromInVitro,
         [](ModelState& s) {
             // Dvs is credited though the Dsc it was calculated from is not.
             s.ParameterSource = 2;
             s.SkinParams.Dsc = 1.0000012e-9;
             s.EstimationData.DiffusivityRatio = 1000;
         },
         false, true, false, false},
        {"typed in", Predicted, [](ModelState& s) { s.ParameterSource = 0; }, false, false, false, false},
        {"in vitro, all applied", FromInVitro, [](ModelState&) {}, true, true, true, true},
        {"in vitro, Dvs typed on page 3", FromInVitro, [](ModelState& s) { s.SkinParams.Dvs = 3e-7; }, true, false,
         true, true},
        {"in vitro, Cs typed on page 3 in a case that never had a predictive Cs", FromInVitro,
         [](ModelState& s) {
             // With no flux recorded, a typed Cs leaves the in vitro coefficients credited.
             // Compare the next row, which keeps the base's flux.
             s.EstimationData.FluxForCs = 0;
             s.SkinParams.SurfaceConc = 500;
         },
         true, true, true, false},
        {"in vitro, Cs typed on page 3 in a case that had a predictive Cs", FromInVitro,
         [](ModelState& s) { s.SkinParams.SurfaceConc = 500; }, false, false, false, false},
        {"in vitro, a predictive Dsc calculated since", FromInVitro,
         [](ModelState& s) { s.EstimationData.Dsc = 3.10773e-11; }, false, true, true, true},
        {"in vitro, a predictive Cs calculated since, of h 0.002 cm", FromInVitro,
         [](ModelState& s) {
             // A later predictive Cs with its own thickness is expected to take the credit from
             // all four in vitro values.
             s.EstimationData.ThicknessSC = 0.002;
             s.EstimationData.Cs = 2.4e5;
         },
         false, false, false, false},
        {"in vitro, another calculation cancelled", FromInVitro,
         [](ModelState& s) {
             // Several in vitro results replaced at once, as a cancelled calculation leaves them.
             // Nothing is expected to be credited.
             EstimationDataRecord& e = s.EstimationData;
             e.LagIntact = 0.1;
             e.Dsc = 6.2e-10;
             e.Kscvs = 3.2;
             e.Cs = 640;
         },
         false, false, false, false},
        {"in vitro, one layer beside the data of two", FromInVitro, [](ModelState& s) { s.ModelChoice.SkinLayers = 1; },
         false, false, false, false},
        {"in vitro, one layer: 0.01 cm, 3.6 mcg/cm2/h and 0.462963 h give D 1E-08 cm2/s and Cs 1000 mcg/mL",
         FromInVitro,
         [](ModelState& s) {
             // The stripped-skin inputs are zeroed because the one-layer estimate uses only
             // thickness, flux and lag time.
             s.ModelChoice.SkinLayers = 1;
             EstimationDataRecord& e = s.EstimationData;
             e.ThicknessSC = 0.01;
             e.LagIntact = 0.462963;
             e.ThicknessWhole = e.FluxStripped = e.LagStripped = 0;
             s.SkinParams.Dsc = e.Dsc = 1e-8;
             s.SkinParams.SurfaceConc = e.Cs = 1000;
         },
         true, false, false, true},
        {"in vitro, a matrix, which uses no Cs", FromInVitro, [](ModelState& s) { s.ModelChoice.Formulation = 2; },
         true, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh case for each row, so no row's changes reach the next.
        ModelState s;
        r.base(s);
        // The change is applied after the base, so it overrides the base's values.
        r.change(s);
        const EstimatedSkinValues from = SkinValuesFromEstimation(s);
        EXPECT_EQ(from.Dsc, r.dsc);
        EXPECT_EQ(from.Dvs, r.dvs);
        EXPECT_EQ(from.Ksc, r.ksc);
        EXPECT_EQ(from.Cs, r.cs);
        // Any() must be true exactly when at least one of the four flags is.
        EXPECT_EQ(from.Any(), r.dsc || r.dvs || r.ksc || r.cs);
    }
}

}  // namespace
