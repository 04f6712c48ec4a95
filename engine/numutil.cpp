/*
 * Allocation helpers return zero-filled index-range arrays. fitLine and exponentialLine give a
 * least-squares line, optionally through ln y. buildSpline and evaluateSpline form a cubic spline
 * whose second derivatives are computed once and then used for any number of evaluations.
 */
#include "numutil.h"

#include <cmath>

namespace pmsd {

Vector allocVector(int lo, int hi) { return Vector(lo, hi); }

IntVector allocIntVector(int lo, int hi) { return IntVector(lo, hi); }

Matrix allocMatrix(int rlo, int rhi, int clo, int chi) { return Matrix(rlo, rhi, clo, chi); }

void fitLine(double& slope, double& intercept, int lo, int hi, const Vector& x, const Vector& y, double& r2,
             bool logMode)
{
    // In log mode, points with y ≤ 0 are skipped in both passes, so n counts only the points used;
    // with none, n is 0 and no result is finite.
    auto used = [&](int i) { return !logMode || y[i] > 0.0; };
    auto value = [&](int i) { return logMode ? std::log(y[i]) : y[i]; };

    double n = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    for (int i = lo; i <= hi; ++i) {
        if (!used(i))
            continue;
        n += 1.0;
        sx += x[i];
        sy += value(i);
    }
    const double meanX = sx / n;
    const double meanY = sy / n;
    double sxx = 0.0;
    double s1 = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    for (int i = lo; i <= hi; ++i) {
        if (!used(i))
            continue;
        const double dx = x[i] - meanX;
        const double yv = value(i);
        sxx += dx * dx;
        // s1 sums dx·y rather than dx·(y − mean); because the dx sum to zero, both give the same
        // slope.
        s1 += dx * yv;
        sxy += dx * (yv - meanY);
        syy += (yv - meanY) * (yv - meanY);
    }
    slope = s1 / sxx;
    // Example: points (0,1), (1,3), (2,5) give sx 3, sy 9, sxx 2, s1 4, so slope 2, intercept (9 −
    // 6)/3 = 1 and r² 16/(2·8) = 1.
    intercept = (sy - slope * sx) / n;
    r2 = sxy * sxy / (sxx * syy);
}

bool exponentialLine(const Vector& x, const Vector& y, int n, int lo, int hi, double& coefficient, double& rate)
{
    if (lo < 1 || hi > n || lo > hi)
        return false;
    double slope = 0;
    double intercept = 0;
    double r2 = 0;
    fitLine(slope, intercept, lo, hi, x, y, r2, true);
    // The line is fitted to ln y, so exp of the intercept is the value at x = 0 and the negated
    // slope is the decay rate.
    coefficient = std::exp(intercept);
    rate = -slope;
    return true;
}

void buildSpline(const Vector& x, const Vector& y, int n, double yp1, double ypn, Vector& y2)
{
    // Slopes above this mark a natural end, as the callers pass 1e30 for "no slope given".
    constexpr double kNaturalEnd = 9.9e29;
    // u holds the forward-sweep terms of the tridiagonal system; the final loop back-substitutes
    // them into y2.
    Vector u(1, n);
    if (yp1 > kNaturalEnd) {
        y2[1] = 0.0;
        u[1] = 0.0;
    } else {
        y2[1] = -0.5;
        u[1] = (3.0 / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - yp1);
    }
    for (int i = 2; i <= n - 1; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0.0;
    double un = 0.0;
    if (ypn <= kNaturalEnd) {
        qn = 0.5;
        un = (3.0 / (x[n] - x[n - 1])) * (ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
    }
    // At a natural end, qn and un stay 0, which gives y2[n] = 0.
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1.0);
    for (int k = n - 1; k >= 1; --k)
        y2[k] = y2[k] * y2[k + 1] + u[k];
}

double evaluateSpline(const Vector& x, const Vector& y, const Vector& y2, int n, double at)
{
    int klo = 1;
    int khi = n;
    // Bisection ends with x[klo] ≤ at < x[khi] inside the range; outside it, it stops at the first
    // or last interval.
    while (khi - klo > 1) {
        const int k = (khi + klo) / 2;
        if (at < x[k])
            khi = k;
        else
            klo = k;
    }
    // Equal neighbouring x values make h zero and the result not finite.
    const double h = x[khi] - x[klo];
    const double a = (x[khi] - at) / h;
    const double b = (at - x[klo]) / h;
    return a * y[klo] + b * y[khi] + ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / 6.0;
}

}  // namespace pmsd
