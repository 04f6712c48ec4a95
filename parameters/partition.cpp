/*
 * Derives Kds from Cd and Cs, and Cs from Cd and Kds, both through FiniteQuotient, which gives
 * nothing for a zero divisor or a non-finite quotient.
 */
#include "partition.h"

#include "units.h"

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

double PageConcToMcgPerMl(int unitIndex) { return UnitFactor(UnitKind::Concentration, unitIndex); }

std::optional<double> PartitionFromConcentrations(double cd, int cdUnit, double cs, int csUnit)
{
    // Both sides are brought to mcg/mL, so Kds carries no unit and Cd and Cs may be typed in
    // different units.
    return FiniteQuotient(cd * PageConcToMcgPerMl(cdUnit), cs * PageConcToMcgPerMl(csUnit));
}

std::optional<double> SurfaceConcFromPartition(double cd, double kds) { return FiniteQuotient(cd, kds); }
