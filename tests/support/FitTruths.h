// Closed-form truths of the curve fits, shared by the engine's tests and the program's: blood
// concentrations of mammillary compartment models after a bolus, an infusion or first-order
// absorption, cumulative release from a slab, and the concentration profile in a membrane.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace fittruth {

// Micro constants [mL, 1/h] of a mammillary model and its disposition rates.
struct Body {
    int compartments;
    double v1, k10, k12, k21, k13, k31;

    std::vector<double> peripheral() const
    {
        if (compartments == 1)
            return {};
        if (compartments == 2)
            return {k21};
        return {k21, k31};
    }

    // Eigenvalues of the compartment system, fastest first.
    std::vector<double> rates() const
    {
        if (compartments == 1)
            return {k10};
        if (compartments == 2) {
            const double s = k10 + k12 + k21;
            const double root = std::sqrt(s * s - 4 * k10 * k21);
            return {(s + root) / 2, (s - root) / 2};
        }
        // (l - E1)(l - K21)(l - K31) - K12 K21 (l - K31) - K13 K31 (l - K21) = 0, solved by
        // the trigonometric form for three real roots.
        const double e1 = k10 + k12 + k13;
        const double b = -(e1 + k21 + k31);
        const double c = e1 * k21 + e1 * k31 + k21 * k31 - k12 * k21 - k13 * k31;
        const double d = -k10 * k21 * k31;
        const double p = c - b * b / 3;
        const double q = 2 * b * b * b / 27 - b * c / 3 + d;
        const double r = 2 * std::sqrt(-p / 3);
        const double phi = std::acos(3 * q / (2 * p) * std::sqrt(-3 / p)) / 3;
        std::vector<double> roots;
        for (int k = 0; k < 3; ++k)
            roots.push_back(r * std::cos(phi - 2 * std::numbers::pi * k / 3) - b / 3);
        std::sort(roots.rbegin(), roots.rend());
        return roots;
    }
};

// Coefficient of exp(-r t) in the response to a unit input of the exponentials `roots`:
// prod over peripheral (K_p1 - r) / prod over the other roots (s - r).
inline double residueAt(double r, const std::vector<double>& roots, const std::vector<double>& peripheral)
{
    double value = 1;
    for (double k : peripheral)
        value *= k - r;
    for (double s : roots) {
        if (s != r)
            value /= s - r;
    }
    return value;
}

// How the drug is given: dose [mcg], infusion time [h], bioavailability [%].
struct Dosing {
    double dose = 10000;
    double infusionTime = 1;
    double bioavailability = 80;
};

// Blood concentration by route from the micro constants: bolus, zero-order infusion over the
// infusion time, first-order absorption with ka and the bioavailability.
inline double concentration(int route, const Body& body, double ka, double t, const Dosing& dosing = {})
{
    const double dose = dosing.dose;
    const double infusion = dosing.infusionTime;
    const std::vector<double> rates = body.rates();
    const std::vector<double> peripheral = body.peripheral();
    double c = 0;
    if (route == 3) {
        std::vector<double> roots = rates;
        roots.push_back(ka);
        for (double r : roots)
            c +=
                dosing.bioavailability / 100 * dose * ka / body.v1 * residueAt(r, roots, peripheral) * std::exp(-r * t);
        return c;
    }
    for (double r : rates) {
        const double bolus = dose / body.v1 * residueAt(r, rates, peripheral);
        if (route == 1)
            c += bolus * std::exp(-r * t);
        else if (t <= infusion)
            c += bolus / infusion / r * (1 - std::exp(-r * t));
        else
            c += bolus / infusion / r * (1 - std::exp(-r * infusion)) * std::exp(-r * (t - infusion));
    }
    return c;
}

// Cumulative release from a slab loaded with q0 over its thickness, one face open:
// 2 sqrt(tau / pi) at short times, 1 - sum 8/((2k+1)^2 pi^2) exp(-(2k+1)^2 pi^2 tau / 4) later,
// tau = D t / L^2. Times are chosen where each form is exact to double precision.
inline double releasedAmount(double q0, double tau)
{
    if (tau <= 0.05)
        return q0 * 2 * std::sqrt(tau / std::numbers::pi);
    EXPECT_GE(tau, 0.3);
    const double pi2 = std::numbers::pi * std::numbers::pi;
    double sum = 0;
    for (int k = 0; k <= 40; ++k) {
        const double odd = 2.0 * k + 1;
        sum += 8 / (odd * odd * pi2) * std::exp(-odd * odd * pi2 * tau / 4);
    }
    return q0 * (1 - sum);
}

// Concentration in a membrane 0..L with surface concentration cs and a sink at L after
// time t, by the method of images: sum over m of erfc((2mL + x)/2s) - erfc((2(m+1)L - x)/2s).
inline double membraneConcentration(double cs, double length, double d, double t, double x)
{
    const double spread = 2 * std::sqrt(d * t);
    double c = 0;
    for (int m = 0; m <= 20; ++m)
        c += std::erfc((2 * m * length + x) / spread) - std::erfc((2 * (m + 1) * length - x) / spread);
    return cs * c;
}

struct ReleaseCase {
    double q0 = 1000, length = 0.05, d = 2e-8;
    std::vector<double> t = {0.05, 0.1, 0.2, 0.4, 0.7, 1, 1.4, 1.7, 12, 15, 20, 25, 30, 40, 50, 70};
    double tau(double time) const { return d * time * 3600 / (length * length); }
};

struct SkinCase {
    double length = 0.002, d = 1e-9, k = 5, vehicle = 1000, seconds = 200;
    std::vector<double> depth() const
    {
        std::vector<double> x;
        for (int i = 0; i <= 20; ++i)
            x.push_back(length * i / 20);
        return x;
    }
    double amount() const  // integral of the profile over the membrane, Simpson's rule
    {
        const int n = 4000;
        const double h = length / n;
        double sum = 0;
        for (int i = 0; i <= n; ++i) {
            const double w = i == 0 || i == n ? 1 : (i % 2 ? 4 : 2);
            sum += w * membraneConcentration(k * vehicle, length, d, seconds, i * h);
        }
        return sum * h / 3;
    }
};

// The area under concentrations `c` observed at times `t`, worked by hand linear up and log down,
// from time 0 to each point: the triangle from the origin to the first point, then for each step
// the logarithmic trapezoid where the concentration falls (to a value above 0), else the linear
// one.
inline std::vector<double> AucLinearUpLogDown(const std::vector<double>& t, const std::vector<double>& c)
{
    std::vector<double> cumulative = {t[0] * c[0] / 2};
    for (std::size_t i = 1; i < t.size(); ++i) {
        const double dt = t[i] - t[i - 1];
        const bool down = c[i] < c[i - 1] && c[i] > 0;
        cumulative.push_back(
            cumulative.back()
            + (down ? dt * (c[i - 1] - c[i]) / std::log(c[i - 1] / c[i]) : dt * (c[i - 1] + c[i]) / 2));
    }
    return cumulative;
}

}  // namespace fittruth
