// Numerical utilities shared by the engine's workers: index-range arrays, a least-squares
// line and a cubic spline.
#pragma once

#include <cstdint>
#include <vector>

namespace pmsd {

/// @brief Doubles addressed v[lo..hi]; v[lo-1] is addressable too. Released with the object.
class Vector {
public:
    Vector() = default;
    Vector(int lo, int hi) : m_lo(lo), m_data(static_cast<std::size_t>(hi - lo + 2)) {}
    double& operator[](int i) { return m_data[static_cast<std::size_t>(i - m_lo + 1)]; }
    double operator[](int i) const { return m_data[static_cast<std::size_t>(i - m_lo + 1)]; }
    int lo() const { return m_lo; }
    int hi() const { return m_lo + static_cast<int>(m_data.size()) - 2; }

private:
    int m_lo = 1;
    std::vector<double> m_data;
};

/// @brief 32-bit integers addressed v[lo..hi]; v[lo-1] is addressable too.
class IntVector {
public:
    IntVector() = default;
    IntVector(int lo, int hi) : m_lo(lo), m_data(static_cast<std::size_t>(hi - lo + 2)) {}
    std::int32_t& operator[](int i) { return m_data[static_cast<std::size_t>(i - m_lo + 1)]; }
    std::int32_t operator[](int i) const { return m_data[static_cast<std::size_t>(i - m_lo + 1)]; }

private:
    int m_lo = 1;
    std::vector<std::int32_t> m_data;
};

/// @brief Doubles addressed m(r, c) for r in rlo..rhi, c in clo..chi; rows lie one after the other.
class Matrix {
public:
    Matrix() = default;
    Matrix(int rlo, int rhi, int clo, int chi)
        : m_rlo(rlo), m_clo(clo), m_cols(chi - clo + 1),
          m_data(static_cast<std::size_t>((rhi - rlo + 1) * (chi - clo + 1)))
    {
    }
    double& operator()(int r, int c) { return m_data[index(r, c)]; }
    double operator()(int r, int c) const { return m_data[index(r, c)]; }

private:
    std::size_t index(int r, int c) const { return static_cast<std::size_t>((r - m_rlo) * m_cols + (c - m_clo)); }
    int m_rlo = 1;
    int m_clo = 1;
    int m_cols = 0;
    std::vector<double> m_data;
};

/// Vector addressable from lo-1 to hi, zero-filled.
Vector allocVector(int lo, int hi);
/// Integer vector addressable from lo-1 to hi, zero-filled.
IntVector allocIntVector(int lo, int hi);
/// Matrix addressable m(rlo..rhi, clo..chi), zero-filled.
Matrix allocMatrix(int rlo, int rhi, int clo, int chi);

/// Least-squares line y = slope*x + intercept through points lo..hi (inclusive), and r².
/// Log mode (logMode true) fits ln y and leaves out every point with y <= 0, whose logarithm
/// does not exist. A range without two distinct x gives a slope that is not finite.
void fitLine(double& slope, double& intercept, int lo, int hi, const Vector& x, const Vector& y, double& r2,
             bool logMode);

/// y = coefficient * exp(-rate * x) through points lo..hi, from the log-mode line of ln y:
/// coefficient exp(intercept), rate -slope. False, with nothing set, for a range outside 1..n.
bool exponentialLine(const Vector& x, const Vector& y, int n, int lo, int hi, double& coefficient, double& rate);

/// Second derivatives y2[1..n] of the cubic spline through x[1..n] (strictly increasing),
/// y[1..n]. An end slope above 9.9e29 makes that end natural (zero second derivative).
void buildSpline(const Vector& x, const Vector& y, int n, double yp1, double ypn, Vector& y2);

/// The spline's value at `at`; outside x[1]..x[n] the end interval's cubic is extended.
double evaluateSpline(const Vector& x, const Vector& y, const Vector& y2, int n, double at);

}  // namespace pmsd
