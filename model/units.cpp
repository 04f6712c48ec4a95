#include "units.h"

#include <cmath>

double UnitFactor(UnitKind kind, int index)
{
    const double i = index;
    switch (kind) {
    case UnitKind::Length:
        return std::pow(10.0, -(i * i));
    case UnitKind::Concentration:
        return std::pow(10.0, 6 - 3 * i);
    case UnitKind::Volume:
    case UnitKind::Mass:
        return std::pow(10.0, 3 - 3 * i);
    case UnitKind::RateConstant:
        return std::pow(60.0, i - 2);
    case UnitKind::Time:
        return std::pow(60.0, -i);
    case UnitKind::None:
        break;
    }
    return 1.0;
}
