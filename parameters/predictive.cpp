/*
 * Closed-form estimates of Dsc, Dvs, Ksc/vs and Cs. UsableEstimate lets a caller drop a result
 * that is zero, negative or not finite, such as a Cs computed from a zero diffusion coefficient.
 */
#include "predictive.h"

#include <cmath>

namespace {
// The flux is given per hour; the diffusion coefficients per second.
constexpr double kSecondsPerHour = 3600.0;
}  // namespace

double PredictDsc(double molecularWeight) { return std::pow(molecularWeight, -3.16) * 0.00209; }

double PredictDvs(double diffusivityRatio, double dsc) { return diffusivityRatio * dsc; }

double PredictKscvs(double partitionOW) { return std::pow(partitionOW, 0.48) * 0.46; }

double PredictCsTwoLayer(double thicknessSC, double thicknessWhole, double flux, double dsc, double dvs, double kscvs)
{
    // The hourly flux is divided by 3600 to meet the per-second diffusion coefficients, and each
    // layer adds its thickness over its diffusivity.
    return ((thicknessWhole - thicknessSC) * kscvs / dvs + thicknessSC / dsc) * (flux / kSecondsPerHour);
}

double PredictCsOneLayer(double thickness, double flux, double dsc)
{
    return (flux / kSecondsPerHour) * thickness / dsc;
}

std::optional<double> UsableEstimate(double value)
{
    if (std::isfinite(value) && value > 0)
        return value;
    return std::nullopt;
}
