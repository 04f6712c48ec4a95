/*
 * Checks the Marquardt pieces: the Gauss-Jordan solver, the spreading of a fitted covariance over
 * the parameter list, one damped step with its lambda schedule, and the chi-square and curvature
 * build. The fits run model 1 of the fit models, a1 exp(-a2 x), on exact data, so the optimum (10,
 * 0.5) and its zero chi-square are known. All matrices and vectors are one-based. TwoParameterFit
 * keeps list, covar, alpha, chisq and lambda between calls because performMarquardtStep reads and
 * updates them. A negative lambda starts a fit, a positive one continues it, and zero closes it.
 * Errors show only as fitErrorFlag in the FitState passed.
 */
#include "marquardt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fills row by row, so values must hold n * n numbers.
pmsd::Matrix matrix(int n, std::initializer_list<double> values)
{
    pmsd::Matrix m = pmsd::allocMatrix(1, n, 1, n);
    auto it = values.begin();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c)
            m(r, c) = *it++;
    }
    return m;
}

TEST(GaussJordan, SolvesAndInverts)
{
    pmsd::FitState state;
    pmsd::Matrix m = matrix(2, {2, 1, 1, 3});
    pmsd::Matrix b = pmsd::allocMatrix(1, 2, 1, 1);
    b(1, 1) = 3;
    b(2, 1) = 5;
    // Works in place: b becomes the solution (0.8, 1.4) and m becomes the inverse (1/5)[[3, -1],
    // [-1, 2]].
    ASSERT_TRUE(pmsd::solveGaussJordan(m, 2, b, 1, state));
    EXPECT_NEAR(b(1, 1), 0.8, 1e-15);
    EXPECT_NEAR(b(2, 1), 1.4, 1e-15);
    EXPECT_NEAR(m(1, 1), 0.6, 1e-15);
    EXPECT_NEAR(m(1, 2), -0.2, 1e-15);
    EXPECT_NEAR(m(2, 1), -0.2, 1e-15);
    EXPECT_NEAR(m(2, 2), 0.4, 1e-15);
    EXPECT_EQ(state.fitErrorFlag, 0);

    // A pivot away from the diagonal: [[0, 1, 2], [1, 0, 3], [4, -3, 8]] x = [1, 2, 3].
    pmsd::Matrix p = matrix(3, {0, 1, 2, 1, 0, 3, 4, -3, 8});
    pmsd::Matrix rhs = pmsd::allocMatrix(1, 3, 1, 1);
    rhs(1, 1) = 1;
    rhs(2, 1) = 2;
    rhs(3, 1) = 3;
    ASSERT_TRUE(pmsd::solveGaussJordan(p, 3, rhs, 1, state));
    // The checks go against a copy because p and rhs were both overwritten by the inverse and the
    // solution.
    const double original[3][3] = {{0, 1, 2}, {1, 0, 3}, {4, -3, 8}};
    for (int r = 0; r < 3; ++r) {
        double sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += original[r][c] * rhs(c + 1, 1);
        EXPECT_NEAR(sum, r + 1.0, 1e-12);
        for (int c = 0; c < 3; ++c) {
            double identity = 0;
            for (int k = 0; k < 3; ++k)
                identity += original[r][k] * p(k + 1, c + 1);
            EXPECT_NEAR(identity, r == c ? 1.0 : 0.0, 1e-12);
        }
    }
}

TEST(GaussJordan, SingularAndNotANumberSetTheFlag)
{
    {
        pmsd::FitState state;
        // The second row is zero, so no pivot exists for it.
        pmsd::Matrix m = matrix(2, {1, 2, 0, 0});
        pmsd::Matrix b = pmsd::allocMatrix(1, 2, 1, 1);
        EXPECT_FALSE(pmsd::solveGaussJordan(m, 2, b, 1, state));
        EXPECT_EQ(state.fitErrorFlag, 1);
    }
    {
        pmsd::FitState state;
        pmsd::Matrix m = matrix(2, {NAN, NAN, NAN, NAN});
        pmsd::Matrix b = pmsd::allocMatrix(1, 2, 1, 1);
        EXPECT_FALSE(pmsd::solveGaussJordan(m, 2, b, 1, state));
        EXPECT_EQ(state.fitErrorFlag, 1);
    }
}

TEST(ExpandCovariance, SpreadsOverParameterOrder)
{
    // Fitted parameters 3 and 1 (list 3, 1, 2 with mfit 2): their 2 x 2 covariance lands on
    // [3][3], [1][1] and [1][3]; row and column 2 are zero.
    pmsd::Matrix covar = matrix(3, {5, 7, 0, 7, 9, 0, 0, 0, 0});
    pmsd::IntVector list = pmsd::allocIntVector(1, 3);
    list[1] = 3;
    list[2] = 1;
    list[3] = 2;
    pmsd::expandCovariance(covar, 3, list, 2);
    EXPECT_EQ(covar(3, 3), 5);
    EXPECT_EQ(covar(1, 1), 9);
    EXPECT_EQ(covar(1, 3), 7);
    EXPECT_EQ(covar(3, 1), 7);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(covar(2, k), 0);
        EXPECT_EQ(covar(k, 2), 0);
    }
}

// y = a1 exp(-a2 x) through the model function of the fitter (model 1).
struct Exponential {
    // Samples at x = 1 to 4 taken exactly from 10 exp(-0.5 x).
    pmsd::Vector x = pmsd::allocVector(1, 4);
    pmsd::Vector y = pmsd::allocVector(1, 4);
    Exponential()
    {
        for (int i = 1; i <= 4; ++i) {
            x[i] = i;
            y[i] = 10 * std::exp(-0.5 * i);
        }
    }
};

// (a1, a2) in the fitter's one-based storage.
pmsd::Vector pair(double a1, double a2)
{
    pmsd::Vector a = pmsd::allocVector(1, 2);
    a[1] = a1;
    a[2] = a2;
    return a;
}

// Model 1 with both parameters fitted, and the storage its Marquardt steps work on.
struct TwoParameterFit {
    pmsd::FitState state;
    pmsd::IntVector list = pmsd::allocIntVector(1, 2);
    pmsd::Matrix covar = pmsd::allocMatrix(1, 2, 1, 2);
    pmsd::Matrix alpha = pmsd::allocMatrix(1, 2, 1, 2);
    double chisq = 0;
    // Negative, so the first step initialises the fit.
    double lambda = -1;

    TwoParameterFit()
    {
        list[1] = 1;
        list[2] = 2;
    }

    void step(const pmsd::FitObservations& obs, pmsd::Vector& a) { step(obs, a, state); }
    void step(const pmsd::FitObservations& obs, pmsd::Vector& a, pmsd::FitState& with)
    {
        pmsd::performMarquardtStep(1, obs, a, 2, list, 2, covar, alpha, chisq, pmsd::evaluateFitModel, lambda, with);
    }
};

TEST(MarquardtStep, LambdaAfterTheFirstStepAndRejectedSteps)
{
    Exponential data;
    const pmsd::FitObservations obs{data.x, data.y, data.y, 4};
    TwoParameterFit fit;

    // Start near the solution: the first trial is accepted and lambda falls to 1e-4.
    pmsd::Vector a = pair(9, 0.45);
    fit.step(obs, a);
    // Both this value and the 0.01 further down fit a start of 0.001: divided by ten after an
    // accepted trial and multiplied by ten after a rejected one.
    EXPECT_DOUBLE_EQ(fit.lambda, 0.0001);
    EXPECT_LT(fit.chisq, 1.0);
    EXPECT_EQ(fit.state.fitErrorFlag, 0);

    // At the exact solution no trial can lower a zero chi-square: rejected, lambda tenfold,
    // chisq and a unchanged.
    pmsd::Vector exact = pair(10, 0.5);
    // Restarting resets lambda and the storage for the new point.
    fit.lambda = -1;
    fit.step(obs, exact);
    const double best = fit.chisq;
    EXPECT_DOUBLE_EQ(fit.lambda, 0.01);
    fit.step(obs, exact);
    EXPECT_DOUBLE_EQ(fit.lambda, 0.1);
    EXPECT_EQ(fit.chisq, best);
    EXPECT_EQ(exact[1], 10);
    EXPECT_EQ(exact[2], 0.5);

    // The closing step gives the inverse of the curvature and releases the storage.
    const double a11 = fit.alpha(1, 1);
    const double a12 = fit.alpha(1, 2);
    const double a22 = fit.alpha(2, 2);
    // Zero asks for the closing step, which inverts the curvature instead of trying a move.
    fit.lambda = 0;
    fit.step(obs, exact);
    // The determinant of the symmetric 2 x 2 alpha, whose inverse the closing step must reproduce.
    const double det = a11 * a22 - a12 * a12;
    EXPECT_NEAR(fit.covar(1, 1), a22 / det, 1e-9 * std::fabs(a22 / det));
    EXPECT_NEAR(fit.covar(1, 2), -a12 / det, 1e-9 * std::fabs(a12 / det));
    EXPECT_FALSE(fit.state.storageActive);
    EXPECT_EQ(fit.chisq, best);
}

TEST(MarquardtStep, SingularDesignAndBadListsSetTheFlag)
{
    // All observations at x = 0, where the rate constant does not enter the model: its
    // column of the curvature matrix is zero, damped or not.
    pmsd::Vector x = pmsd::allocVector(1, 3);
    pmsd::Vector y = pmsd::allocVector(1, 3);
    for (int i = 1; i <= 3; ++i) {
        x[i] = 0;
        y[i] = 3;
    }
    const pmsd::FitObservations obs{x, y, y, 3};
    TwoParameterFit fit;
    pmsd::Vector a = pair(1, 0.1);
    fit.state.weightKind = 0;
    fit.step(obs, a);
    EXPECT_EQ(fit.state.fitErrorFlag, 1);

    // A list that names parameter 1 twice is flagged on a fresh state.
    pmsd::FitState duplicate;
    fit.list[1] = 1;
    fit.list[2] = 1;
    fit.lambda = -1;
    fit.step(obs, a, duplicate);
    EXPECT_EQ(duplicate.fitErrorFlag, 1);

    pmsd::FitState notStarted;
    // A positive lambda on a state that was never started is flagged.
    fit.lambda = 0.01;
    fit.step(obs, a, notStarted);
    EXPECT_EQ(notStarted.fitErrorFlag, 1);
}

TEST(FitCoefficients, ZeroObservationHasWeightOne)
{
    pmsd::Vector x = pmsd::allocVector(1, 1);
    pmsd::Vector y = pmsd::allocVector(1, 1);
    x[1] = 0;
    y[1] = 0;
    const pmsd::FitObservations obs{x, y, y, 1};
    pmsd::FitState state;
    state.weightKind = 1;
    pmsd::IntVector list = pmsd::allocIntVector(1, 2);
    list[1] = 1;
    list[2] = 2;
    pmsd::Matrix alpha = pmsd::allocMatrix(1, 2, 1, 2);
    pmsd::Vector beta = pmsd::allocVector(1, 2);
    pmsd::Vector a = pair(3, 1);
    double chisq = 0;
    pmsd::computeFitCoefficients(1, obs, a, 2, list, 2, alpha, beta, chisq, pmsd::evaluateFitModel, state);
    // Model 1 at x = 0 gives 3 against an observed 0. A chi-square of exactly 9 holds only if that
    // zero observation is weighted by 1.
    EXPECT_DOUBLE_EQ(chisq, 9);
    // At x = 0 the derivative by a1 is 1, so its square with weight 1 is 1.
    EXPECT_DOUBLE_EQ(alpha(1, 1), 1);
}

}  // namespace
