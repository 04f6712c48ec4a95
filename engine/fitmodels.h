// The curve fitter's eleven model functions, their settings block and the
// model-specific result step (ordering of parameters, derived parameters).
#pragma once

#include "numutil.h"

namespace pmsd {

// Parameter, derivative and observation vectors of the fitter are used from index 1.

// The fitter's own value of π; every constant of the series solutions is formed
// from it, so that the fitted parameters match those of earlier releases.
inline constexpr double kFitPi = 3.1415926;
inline constexpr int kFitModelCount = 11;
// Index of the last parameter slot a_9 / q_9.
inline constexpr int kFitSlots = 9;

// Settings of one fit plus the minimiser's storage kept between its steps.
struct FitState {
    int weightKind = 0;       // 0 weight 1, 1 weight 1/y, 2 weight 1/y^2
    double amount = 0;        // matrix loading [mcg/cm2] or dose [mcg]
    double period = 0;        // infusion time [h] (kind 1) or application time [s] (kind 2)
    double infusionRate = 0;  // dose per hour [mcg/h]
    double thickness = 0;     // matrix or skin thickness [cm]
    double vehicleConc = 0;   // [mcg/mL]
    int seriesTerms = 1000;   // terms of the series solutions
    int fitErrorFlag = 0;     // 1 once any step has failed

    // Created by a minimisation's first step, released by its last.
    bool storageActive = false;
    double bestChiSquare = 0;
    Vector trialParams;
    Vector stepVector;
    Vector gradient;
    Matrix stepMatrix;
};

// Number of fitted parameters of a model 0..10; 0 for any other number.
int fitParameterCount(int model);

// Value of `model` at x and its derivatives dyda[1..p] with respect to a[1..p].
// A model number outside 0..10 writes nothing.
void evaluateFitModel(int model, double x, const Vector& a, double& value, Vector& dyda, int p, const FitState& state);

// Result step after a converged fit: orders a[1..9] where the model asks for it
// (rescaling coefficients so that the curve stays the fitted one) and fills the
// derived parameters q[1..9]: D [cm2/s], K and M for model 0, D for model 10,
// V1..V3 [mL] and K10..ka [1/s] for the pharmacokinetic models.
// `bioavailability` is a fraction. Values are written as computed, finite or not.
void deriveFitParameters(int model, Vector& a, Vector& q, double bioavailability, const FitState& state);

// True when every quantity of the fitted model that is positive by its nature is above 0:
// the exponents (rates) among a[1..p], and the diffusion coefficient, partition coefficient,
// volumes and rate constants among q[1..9] that the model fills. A fit that ends elsewhere
// describes no drug transport or compartment model, however well its curve matches the data.
bool fitParametersPhysical(int model, const Vector& a, const Vector& q);

// The fitted curve with the parameters as the result step left them; for model 0
// a concentration again (the fit runs on y / Cveh).
double fittedCurveValue(int model, double x, const Vector& a, const FitState& state);

}  // namespace pmsd
