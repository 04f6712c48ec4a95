// The predictive model of skin permeation parameters from drug properties: Dsc from the
// molecular weight, Dvs from Dsc and a ratio, Ksc/vs from the octanol/water partition
// coefficient, and Cs from a steady-state flux through the skin's layers.
// Units: Dsc and Dvs cm2/s, thicknesses cm, flux mcg/cm2/h, Cs mcg/mL.
#pragma once

#include <optional>

// Dsc = 0.00209 x MW^-3.16.
double PredictDsc(double molecularWeight);
// Dvs = rD x Dsc.
double PredictDvs(double diffusivityRatio, double dsc);
// Ksc/vs = 0.46 x Ko/w^0.48.
double PredictKscvs(double partitionOW);
// Two layers: Cs = ((H - h) Ksc/vs / Dvs + h / Dsc) x J / 3600.
double PredictCsTwoLayer(double thicknessSC, double thicknessWhole, double flux, double dsc, double dvs, double kscvs);
// One layer (h the thickness of skin, Dsc the diffusion coefficient in skin): Cs = (J / 3600) h / Dsc.
double PredictCsOneLayer(double thickness, double flux, double dsc);

// The value when it can be used as an estimate (finite and above 0), else nothing.
std::optional<double> UsableEstimate(double value);
