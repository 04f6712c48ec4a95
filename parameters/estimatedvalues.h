// Which skin permeation values of page 3 came from the estimation the case names as their
// source, judged from the values and the estimation inputs the case keeps.
#pragma once

#include "modelstate.h"

// @brief The page-3 values (SkinParams) that an estimation gave from the inputs EstimationData
// keeps. For one layer Dsc stands for the diffusion coefficient in skin and Dvs and Ksc are
// never set; Cs only for constant delivery, the one formulation that uses it.
struct EstimatedSkinValues {
    bool Dsc = false;
    bool Dvs = false;
    bool Ksc = false;
    bool Cs = false;
    bool Any() const { return Dsc || Dvs || Ksc || Cs; }
};

// The values of page 3 that the estimation named by `s.ParameterSource` gave from the inputs
// `s.EstimationData` keeps; none for any other source. A value counts when it equals the
// estimate kept (Cs in any unit) and that estimate was made from the inputs kept:
// - predictive model (2): the model gives the estimate from the inputs kept, to the six
//   significant digits its dialog applies, and every coefficient it was calculated from (Dsc
//   for Dvs; Dsc, and for two layers Dvs and Ksc/vs, for Cs) is on page 3 too, to the six
//   digits the dialog read it with;
// - in vitro data (1): the inputs of the skin model are complete (one layer: without the data
//   of stripped skin a two-layer calculation needs), and the thicknesses kept are still those
//   the estimates were calculated for: the one later calculation that writes them, Cs of the
//   predictive model, keeps a flux above 0 and a Cs of its own, so page 3 must hold the Cs
//   kept once the predictive model has ever had a flux.
// Values typed, taken from reference data or estimated from inputs since replaced do not count.
EstimatedSkinValues SkinValuesFromEstimation(const ModelState& s);
