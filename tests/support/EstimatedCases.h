// Page-3 skin values and estimation data as an estimation's OK leaves them, with hand-worked
// values; the tests of the estimation's source and of the parameter list start from them.
#pragma once

#include "modelstate.h"

namespace estimatedcases {

// Page 3 holds the estimates of `s.EstimationData`, Cs in mcg/mL.
inline void ApplyEstimates(ModelState& s)
{
    const EstimationDataRecord& e = s.EstimationData;
    SkinParamsRecord& k = s.SkinParams;
    k.Dsc = e.Dsc;
    k.Dvs = e.Dvs;
    k.Ksc = e.Kscvs;
    k.SurfaceConc = e.Cs;
    k.SurfaceConcUnit = 2;
}

// The predictive model for two layers: MW 300, rD 1000, Ko/w 100, h 0.002 cm, H 0.04 cm and
// J 10 mcg/cm2/h give Dsc 3.10773E-11 and Dvs 3.10773E-08 cm2/s, Ksc/vs 4.19525 and Cs
// 1.93015E+05 mcg/mL (the dialog's six digits).
inline void PredictedEstimation(EstimationDataRecord& e)
{
    e.MolecularWeight = 300;
    e.DiffusivityRatio = 1000;
    e.PartitionOW = 100;
    e.ThicknessSC = 0.002;
    e.ThicknessWhole = 0.04;
    e.FluxForCs = 10;
    e.Dsc = 3.10773e-11;
    e.Dvs = 3.10773e-08;
    e.Kscvs = 4.19525;
    e.Cs = 1.93015e5;
}

// Page 3 holds the predictive model's estimates above, their source named.
inline void Predicted(ModelState& s)
{
    s.ParameterSource = 2;
    PredictedEstimation(s.EstimationData);
    ApplyEstimates(s);
}

// The in vitro calculator after the predictive model: h 0.001 cm and H 0.011 cm, fluxes 3.6
// and 183.6 mcg/cm2/h and lags 0.0618192 and 0.00462963 h across intact and stripped skin give
// Dsc 1E-09 and Dvs 1E-06 cm2/s, Ksc/vs 2 and Cs 1020 mcg/mL; the predictive inputs stay.
inline void FromInVitro(ModelState& s)
{
    Predicted(s);
    s.ParameterSource = 1;
    EstimationDataRecord& e = s.EstimationData;
    e.ThicknessSC = 0.001;
    e.ThicknessWhole = 0.011;
    e.FluxIntact = 3.6;
    e.LagIntact = 0.0618192;
    e.FluxStripped = 183.6;
    e.LagStripped = 0.00462963;
    e.Dsc = 1e-9;
    e.Dvs = 1e-6;
    e.Kscvs = 2;
    e.Cs = 1020;
    ApplyEstimates(s);
}

}  // namespace estimatedcases
