#include "partition.h"

#include <cmath>

namespace {

std::optional<double> FiniteQuotient(double numerator, double divisor)
{
    if (divisor == 0)
        return std::nullopt;
    const double quotient = numerator / divisor;
    if (!std::isfinite(quotient))
        return std::nullopt;
    return quotient;
}

}  // namespace

double PageConcToMcgPerMl(int unitIndex) { return std::pow(10.0, (2 - unitIndex) * 3); }

std::optional<double> PartitionFromConcentrations(double cd, int cdUnit, double cs, int csUnit)
{
    return FiniteQuotient(cd * PageConcToMcgPerMl(cdUnit), cs * PageConcToMcgPerMl(csUnit));
}

std::optional<double> SurfaceConcFromPartition(double cd, double kds) { return FiniteQuotient(cd, kds); }
