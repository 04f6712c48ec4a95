// The formulation/skin partition coefficient Kds = Cd / Cs and the skin surface
// concentration Cs = Cd / Kds of the page aid buttons.
#pragma once

#include <optional>

// Factor from a page concentration unit (0 g/mL, 1 mg/mL, 2 mcg/mL) to mcg/mL: 10^((2 - u) x 3).
double PageConcToMcgPerMl(int unitIndex);

// Kds = Cd / Cs with both brought to mcg/mL. Nothing when Cs is 0 or the quotient is not a
// finite number.
std::optional<double> PartitionFromConcentrations(double cd, int cdUnit, double cs, int csUnit);

// Cs = Cd / Kds, in the unit of Cd. Nothing when Kds is 0 or the quotient is not a finite
// number.
std::optional<double> SurfaceConcFromPartition(double cd, double kds);
