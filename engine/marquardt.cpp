/*
 * Runs a Levenberg-Marquardt minimisation one step per call, keeping the trial parameters, step,
 * gradient and a one-column right-hand side in FitState between calls. The caller starts with
 * lambda < 0, which completes the parameter list, computes the curvature and chi-square at the
 * start and sets lambda to 0.001. It then calls repeatedly with lambda > 0, each call solving the
 * damped system, evaluating chi-square at the trial point, and accepting or rejecting. It ends
 * with lambda = 0, which inverts the undamped curvature into covar and releases the storage.
 */
#include "marquardt.h"

#include <cmath>
#include <utility>

namespace pmsd {

namespace {

constexpr double kStartLambda = 0.001;
constexpr double kAcceptFactor = 0.1;
constexpr double kRejectFactor = 10.0;

void createStorage(FitState& state, int ma, int mfit)
{
    state.trialParams = allocVector(1, ma);
    state.stepVector = allocVector(1, ma);
    state.gradient = allocVector(1, ma);
    // One column: the right-hand side handed to solveGaussJordan, which overwrites it with the
    // step.
    state.stepMatrix = allocMatrix(1, mfit, 1, 1);
    state.storageActive = true;
}

void releaseStorage(FitState& state)
{
    state.trialParams = Vector();
    state.stepVector = Vector();
    state.gradient = Vector();
    state.stepMatrix = Matrix();
    state.storageActive = false;
}

// Fills list[mfit+1..ma] with the parameters not named in list[1..mfit].
bool completeParameterList(IntVector& list, int ma, int mfit)
{
    // Example: ma = 4, mfit = 2, list[1..2] = {3, 1} gives list[3] = 2, list[4] = 4. A repeated
    // name gives false, and so does a name outside 1..ma, which leaves more unnamed parameters
    // than slots.
    int next = mfit + 1;
    for (int j = 1; j <= ma; ++j) {
        int count = 0;
        for (int k = 1; k <= mfit; ++k) {
            if (list[k] == j)
                ++count;
        }
        if (count > 1)
            return false;
        if (count == 0) {
            if (next > ma)
                return false;
            list[next++] = j;
        }
    }
    return next == ma + 1;
}

double observationWeight(int weightKind, double s)
{
    // A zero s falls back to weight 1, so nothing is divided by zero; any kind other than 0 and 1
    // uses 1/s².
    if (weightKind == 0 || s == 0)
        return 1.0;
    if (weightKind == 1)
        return 1.0 / s;
    return 1.0 / (s * s);
}

void markSingular(FitState& state) { state.fitErrorFlag = 1; }

}  // namespace

void computeFitCoefficients(int model, const FitObservations& obs, const Vector& a, int ma, const IntVector& list,
                            int mfit, Matrix& alpha, Vector& beta, double& chisq, FitModelFunction function,
                            FitState& state)
{
    Vector dyda = allocVector(1, ma);
    // Only the lower triangle is cleared and summed; the loop after the sums mirrors it into the
    // upper triangle.
    for (int j = 1; j <= mfit; ++j) {
        for (int k = 1; k <= j; ++k)
            alpha(j, k) = 0;
        beta[j] = 0;
    }
    chisq = 0;
    try {
        for (int i = 1; i <= obs.n; ++i) {
            double value = 0;
            function(model, obs.x[i], a, value, dyda, ma, state);
            const double weight = observationWeight(state.weightKind, obs.s[i]);
            const double dy = obs.y[i] - value;
            for (int j = 1; j <= mfit; ++j) {
                // dyda is indexed by parameter number, alpha and beta by fit position; list[j]
                // maps one to the other.
                const double wt = weight * dyda[list[j]];
                for (int k = 1; k <= j; ++k)
                    alpha(j, k) += wt * dyda[list[k]];
                beta[j] += dy * wt;
            }
            chisq += dy * dy * weight;
        }
        for (int j = 2; j <= mfit; ++j) {
            for (int k = 1; k < j; ++k)
                alpha(k, j) = alpha(j, k);
        }
    } catch (...) {
        // An exception from the model function leaves alpha, beta and chisq holding partial sums;
        // only the flag records it.
        state.fitErrorFlag = 1;
    }
}

bool solveGaussJordan(Matrix& m, int n, Matrix& b, int c, FitState& state)
{
    IntVector ipiv = allocIntVector(1, n);
    IntVector indxr = allocIntVector(1, n);
    IntVector indxc = allocIntVector(1, n);
    // Full pivoting: each pass takes the largest entry among rows and columns not yet pivoted,
    // swaps it onto the diagonal and eliminates its column from every other row. ipiv marks the
    // columns already used.
    for (int i = 1; i <= n; ++i) {
        double big = 0;
        int irow = 0;
        int icol = 0;
        for (int j = 1; j <= n; ++j) {
            if (ipiv[j] == 1)
                continue;
            for (int k = 1; k <= n; ++k) {
                if (ipiv[k] == 0) {
                    // Equality included: among equal candidates the last one wins.
                    if (std::fabs(m(j, k)) >= big) {
                        big = std::fabs(m(j, k));
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    markSingular(state);
                    return false;
                }
            }
        }
        // Entries that are not numbers leave no candidate at all.
        if (icol == 0) {
            markSingular(state);
            return false;
        }
        ++ipiv[icol];
        if (irow != icol) {
            for (int l = 1; l <= n; ++l)
                std::swap(m(irow, l), m(icol, l));
            for (int l = 1; l <= c; ++l)
                std::swap(b(irow, l), b(icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (m(icol, icol) == 0) {
            markSingular(state);
            return false;
        }
        const double pivinv = 1.0 / m(icol, icol);
        // Setting the pivot entry to 1 before scaling leaves pivinv in that slot, so the inverse
        // builds up in m's own storage.
        m(icol, icol) = 1.0;
        for (int l = 1; l <= n; ++l)
            m(icol, l) *= pivinv;
        for (int l = 1; l <= c; ++l)
            b(icol, l) *= pivinv;
        for (int r = 1; r <= n; ++r) {
            if (r == icol)
                continue;
            const double d = m(r, icol);
            m(r, icol) = 0;
            for (int l = 1; l <= n; ++l)
                m(r, l) -= m(icol, l) * d;
            for (int l = 1; l <= c; ++l)
                b(r, l) -= b(icol, l) * d;
        }
    }
    // The row swaps permute the inverse's columns, and undoing them in reverse order restores the
    // order of the unknowns.
    for (int l = n; l >= 1; --l) {
        if (indxr[l] == indxc[l])
            continue;
        for (int k = 1; k <= n; ++k)
            std::swap(m(k, indxr[l]), m(k, indxc[l]));
    }
    return true;
}

void expandCovariance(Matrix& covar, int ma, const IntVector& list, int mfit)
{
    for (int j = 1; j < ma; ++j) {
        for (int i = j + 1; i <= ma; ++i)
            covar(i, j) = 0;
    }
    for (int i = 1; i < mfit; ++i) {
        for (int j = i + 1; j <= mfit; ++j) {
            if (list[j] > list[i]) {
                covar(list[j], list[i]) = covar(i, j);
            } else {
                covar(list[i], list[j]) = covar(i, j);
            }
        }
    }
    // The diagonal is parked in row 1 before being cleared, because list may move a variance to
    // another diagonal slot. covar(1,1) is kept apart since row 1 itself is overwritten. Example:
    // ma = 2, mfit = 1, list = {2, 1} moves the variance from (1,1) to (2,2) and zeroes the rest.
    const double keep = covar(1, 1);
    for (int j = 1; j <= ma; ++j) {
        covar(1, j) = covar(j, j);
        covar(j, j) = 0;
    }
    covar(list[1], list[1]) = keep;
    for (int j = 2; j <= mfit; ++j)
        covar(list[j], list[j]) = covar(1, j);
    for (int j = 2; j <= ma; ++j) {
        for (int i = 1; i < j; ++i)
            covar(i, j) = covar(j, i);
    }
}

void performMarquardtStep(int model, const FitObservations& obs, Vector& a, int ma, IntVector& list, int mfit,
                          Matrix& covar, Matrix& alpha, double& chisq, FitModelFunction function, double& lambda,
                          FitState& state)
{
    try {
        if (lambda < 0) {
            createStorage(state, ma, mfit);
            if (!completeParameterList(list, ma, mfit)) {
                state.fitErrorFlag = 1;
                return;
            }
            lambda = kStartLambda;
            computeFitCoefficients(model, obs, a, ma, list, mfit, alpha, state.gradient, chisq, function, state);
            // Every later step compares its trial chi-square against this best value.
            state.bestChiSquare = chisq;
        } else if (!state.storageActive) {
            // A step without a started minimisation has nothing to work on.
            state.fitErrorFlag = 1;
            return;
        }
        for (int j = 1; j <= mfit; ++j) {
            for (int k = 1; k <= mfit; ++k)
                covar(j, k) = alpha(j, k);
            // Damping scales only the diagonal by 1 + lambda; at lambda 0 the system is undamped,
            // so its inverse is the covariance.
            covar(j, j) = alpha(j, j) * (1.0 + lambda);
            state.stepMatrix(j, 1) = state.gradient[j];
        }
        // On a singular system the flag is set and the storage stays active, with a, alpha and
        // lambda unchanged.
        if (!solveGaussJordan(covar, mfit, state.stepMatrix, 1, state))
            return;
        for (int j = 1; j <= mfit; ++j)
            state.stepVector[j] = state.stepMatrix(j, 1);
        if (lambda == 0) {
            expandCovariance(covar, ma, list, mfit);
            releaseStorage(state);
            return;
        }
        // Copying all of a first keeps the parameters that are not fitted at their current values
        // in the trial point.
        state.trialParams = a;
        for (int j = 1; j <= mfit; ++j) {
            state.trialParams[list[j]] = a[list[j]] + state.stepVector[j];
        }
        // covar and stepVector receive the trial point's curvature and gradient, so a rejected
        // step discards them without touching alpha or the gradient.
        computeFitCoefficients(model, obs, state.trialParams, ma, list, mfit, covar, state.stepVector, chisq, function,
                               state);
        // Example: best 10 and trial 8 take lambda from 0.001 to 0.0001 and the best to 8. A trial
        // of 12 instead raises lambda to 0.01 and reports chisq as 10.
        if (chisq < state.bestChiSquare) {
            lambda *= kAcceptFactor;
            state.bestChiSquare = chisq;
            for (int j = 1; j <= mfit; ++j) {
                for (int k = 1; k <= mfit; ++k)
                    alpha(j, k) = covar(j, k);
                state.gradient[j] = state.stepVector[j];
                a[list[j]] = state.trialParams[list[j]];
            }
        } else {
            lambda *= kRejectFactor;
            chisq = state.bestChiSquare;
        }
    } catch (...) {
        // After this, a call with positive lambda finds storageActive false and only sets the
        // flag.
        releaseStorage(state);
        state.fitErrorFlag = 1;
    }
}

}  // namespace pmsd
