#include "units.h"

#include <algorithm>
#include <cmath>

namespace {

// A unit as a power of its kind's radix: one unit `index` is radix^exponent base units.
struct UnitPower {
    double radix = 10;
    long long exponent = 0;
};

UnitPower PowerOf(UnitKind kind, int index)
{
    const long long i = index;
    switch (kind) {
    case UnitKind::Length:
        return {10, -(i * i)};
    case UnitKind::Concentration:
        return {10, 6 - 3 * i};
    case UnitKind::Volume:
    case UnitKind::Mass:
        return {10, 3 - 3 * i};
    case UnitKind::RateConstant:
        return {60, i - 2};
    case UnitKind::Time:
        return {60, -i};
    case UnitKind::None:
        break;
    }
    return {};
}

// `value` times radix^exponent. The power is built by whole multiplications, exact for every
// power a unit list holds, and a negative exponent divides by it: 10^-4 has no exact double,
// 10^4 has. The loop ends once the power is infinite.
double Scaled(double value, double radix, long long exponent)
{
    double power = 1;
    for (long long k = 0; k < std::llabs(exponent) && std::isfinite(power); ++k)
        power *= radix;
    return exponent >= 0 ? value * power : value / power;
}

}  // namespace

double UnitFactor(UnitKind kind, int index)
{
    const UnitPower unit = PowerOf(kind, index);
    return Scaled(1.0, unit.radix, unit.exponent);
}

double ConvertUnit(UnitKind kind, int from, int to, double value)
{
    const UnitPower source = PowerOf(kind, from);
    return Scaled(value, source.radix, source.exponent - PowerOf(kind, to).exponent);
}

int BaseUnitIndex(UnitKind kind)
{
    // Every list holds its base unit among its first four units.
    for (int index = 0; index < 4; ++index) {
        if (PowerOf(kind, index).exponent == 0)
            return index;
    }
    return 0;
}

bool SameButForConversion(double a, double b)
{
    constexpr double kTolerance = 1e-9;
    return std::abs(a - b) <= kTolerance * std::max(std::abs(a), std::abs(b));
}

namespace {
double PowerOfTen(int exponent) { return std::pow(10.0, exponent); }
}  // namespace

double AmountFactor(qint16 index) { return PowerOfTen(3 * index - 3); }
double BloodConcFactor(qint16 index) { return PowerOfTen(3 * index - 3); }
double SkinConcFactor(qint16 index) { return PowerOfTen(3 * index - 6); }
double DepthFactor(qint16 index) { return PowerOfTen(index * index); }
double LengthInCm(double value, qint16 index) { return value / PowerOfTen(index * index); }
