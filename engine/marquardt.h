// Levenberg-Marquardt minimiser of the curve fitter: one step per call, the
// curvature sums, Gauss-Jordan elimination with full pivoting and the spreading of
// the covariance over all parameters. Failures set FitState::fitErrorFlag only.
#pragma once

#include "fitmodels.h"

namespace pmsd {

// The model function as the minimiser calls it; evaluateFitModel in this program.
using FitModelFunction = void (*)(int model, double x, const Vector& a, double& value, Vector& dyda, int p,
                                  const FitState& state);

// Observations x[1..n], y[1..n] and the weight base s[1..n] of one minimisation.
struct FitObservations {
    const Vector& x;
    const Vector& y;
    const Vector& s;
    int n;
};

// list(1..ma) names the fitted parameters in its first mfit entries.
// One step. lambda < 0 starts a minimisation (creates the storage in `state`),
// lambda > 0 tries one damped step, lambda = 0 puts the covariance into covar
// and releases the storage. chisq always returns the accepted chi-square.
void performMarquardtStep(int model, const FitObservations& obs, Vector& a, int ma, IntVector& list, int mfit,
                          Matrix& covar, Matrix& alpha, double& chisq, FitModelFunction function, double& lambda,
                          FitState& state);

// Curvature matrix alpha, gradient beta[1..mfit] and chi-square at parameters a.
void computeFitCoefficients(int model, const FitObservations& obs, const Vector& a, int ma, const IntVector& list,
                            int mfit, Matrix& alpha, Vector& beta, double& chisq, FitModelFunction function,
                            FitState& state);

// Solves m x = b in place for c right-hand sides: m(1..n, 1..n) becomes its inverse
// and b(1..n, 1..c) the solutions. A singular matrix sets the error flag and
// gives false, leaving m and b partly reduced.
bool solveGaussJordan(Matrix& m, int n, Matrix& b, int c, FitState& state);

// Spreads the mfit x mfit covariance of the fitted parameters over ma x ma in
// parameter order; rows and columns of parameters not fitted are zero.
void expandCovariance(Matrix& covar, int ma, const IntVector& list, int mfit);

}  // namespace pmsd
