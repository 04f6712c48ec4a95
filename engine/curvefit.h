// Nonlinear least-squares fit of one observed data set (the work of dllCFIT): matrix
// release (kind 0), blood concentrations after a bolus, an infusion or first-order
// absorption with one to three compartments (kind 1), and a concentration-depth profile
// in skin (kind 2).
#pragma once

#include <array>
#include <filesystem>
#include <vector>

namespace pmsd {

/// Points of the fitted curve appended after the fitted values.
inline constexpr int kFitCurvePoints = 51;

/// What "curvefit.txt" carries, by kind. Rows x (time [h], or depth [cm] for kind 2) and y.
struct CurveFitInput {
    int kind = 0;
    int route = 1;                 // kind 1: 1 bolus, 2 infusion, 3 first-order absorption
    int compartments = 1;          // kind 1: 1..3
    double thickness = 0;          // kind 0 matrix, kind 2 skin [cm]
    double amount = 0;             // kind 0 loading [mcg/cm2], kind 1 dose [mcg]
    double infusionTime = 0;       // kind 1 [h]
    double bioavailability = 100;  // kind 1 [%]
    double applicationTime = 0;    // kind 2 [h]
    double vehicleConc = 0;        // kind 2 [mcg/mL]
    int weightKind = 0;            // 0 weight 1, 1 weight 1/y, 2 weight 1/y^2
    int fewSeriesTerms = 0;        // kind 2: not 0 sums 3 series terms instead of 1000
    std::vector<double> x;
    std::vector<double> y;
};

/// Everything the fit appends. Parameter slots are used from index 1: a holds the fitted
/// coefficients as reported, q the derived parameters (D [cm2/s], K, M [mcg/cm2];
/// V1..V3 [mL], K10, K12, K21, K13, K31, ka [1/s]). A failed fit (errorFlag 1), which
/// includes one ending at an exponent, volume, rate constant, diffusion or partition
/// coefficient not above 0, carries zeros only; no value is ever non-finite.
struct CurveFitResult {
    int model = -1;  // -1: a kind the fitter does not know; nothing is appended
    int parameterCount = 0;
    std::array<double, 10> a{};
    std::array<double, 10> q{};
    std::vector<double> fitted;
    std::vector<double> deviation;  // [%]
    std::array<double, kFitCurvePoints> curveX{};
    std::array<double, kFitCurvePoints> curveY{};
    double sumOfSquares = 0;  // weighted residual sum of squares
    double aic = 0;
    double maximum = 0;
    int errorFlag = 1;
};

CurveFitResult computeCurveFit(const CurveFitInput& input);

/// Reads "curvefit.txt" in `folder` and appends the parameter lines, fitted values, curve,
/// summary and error flag. False when the file could not be read whole or holds a kind
/// other than 0, 1 or 2 (nothing is appended), or the append failed.
bool runCurveFit(const std::filesystem::path& folder);

}  // namespace pmsd
