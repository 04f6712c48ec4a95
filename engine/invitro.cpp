/*
 * Computes stratum corneum and viable skin diffusion coefficients, their partition coefficient and
 * the surface concentration from fluxes and lag times, either for intact plus stripped skin or for
 * skin as one membrane. runDiffusionPartitionSolubility reads the input lines and calls
 * computeDiffusionPartitionSolubility, which dispatches by mode and zeroes any result holding a
 * non-finite value. It then appends one result line to the same file.
 */
#include "invitro.h"

#include "workfile.h"

#include <cmath>

namespace pmsd {

namespace {

// D = h^2 / (6 lag) with the lag time in hours gives cm2/s through 6 * 3600.
constexpr double kSixHoursInSeconds = 21600.0;

bool allFinite(const InVitroResult& r)
{
    return std::isfinite(r.dsc) && std::isfinite(r.dvs) && std::isfinite(r.kscvs) && std::isfinite(r.cs);
}

InVitroResult twoLayers(const InVitroInput& in)
{
    const double h = in.thicknessSC;
    const double viable = in.thicknessWhole - in.thicknessSC;
    if (!(h > 0 && viable > 0 && in.fluxIntact > 0 && in.fluxStripped > 0 && in.lagIntact > 0 && in.lagStripped > 0))
        return {};
    // r is the intact-to-stripped flux ratio and q the stripped-to-intact lag ratio; both are
    // dimensionless.
    const double r = in.fluxIntact / in.fluxStripped;
    // The stratum corneum only slows the flux; r >= 1 leaves no layer to analyse.
    if (!(r < 1))
        return {};
    const double q = in.lagStripped / in.lagIntact;
    const double l = 1.0 - 3.0 * q + 2.0 * r * q;
    // l <= 0 would make the stratum corneum's diffusion coefficient zero or negative.
    if (!(l > 0))
        return {};
    InVitroResult result;
    // Example: r = 0.5 and q = 0.2 give l = 1 − 0.6 + 0.2 = 0.6, so Dsc =
    // 2·h²/(0.6·21600·lagIntact).
    result.dsc = (2.0 * r + 1.0) * h * h / (l * kSixHoursInSeconds * in.lagIntact);
    result.dvs = viable * viable / (kSixHoursInSeconds * in.lagStripped);
    const double o = l / ((2.0 * r + 1.0) * (1.0 - r));
    result.kscvs = (r / q) * o * viable / h;
    // Dividing the hourly flux by 3600 gives a flux per second, matching the diffusion
    // coefficient's cm2/s.
    result.cs = o * (kSixHoursInSeconds * in.lagIntact / h) * (in.fluxIntact / 3600.0);
    return result;
}

InVitroResult oneLayer(const InVitroInput& in)
{
    const double h = in.thicknessSC;
    if (!(h > 0 && in.lagIntact > 0 && in.fluxIntact > 0))
        return {};
    InVitroResult result;
    result.dsc = h * h / (kSixHoursInSeconds * in.lagIntact);
    // Cs = J·h/D, the steady-state flux relation, with J taken per second.
    result.cs = (in.fluxIntact / 3600.0) * h / result.dsc;
    return result;
}

}  // namespace

InVitroResult computeDiffusionPartitionSolubility(const InVitroInput& input)
{
    InVitroResult result;
    if (input.mode == 0)
        result = twoLayers(input);
    else if (input.mode == 1)
        result = oneLayer(input);
    // A mode other than 0 or 1 leaves the result all zero, which is finite and returned as it is.
    return allFinite(result) ? result : InVitroResult{};
}

bool runDiffusionPartitionSolubility(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "invitro.txt";
    WorkFileReader reader(path);
    InVitroInput input;
    input.mode = reader.readInt();
    reader.readLine(input.thicknessSC, input.thicknessWhole);
    reader.readLine(input.fluxIntact, input.lagIntact, input.fluxStripped, input.lagStripped);
    // Molecular weight, partition coefficient, diffusivity ratio and flux for Cs: not used.
    double unused[4] = {};
    reader.readLine(unused[0], unused[1], unused[2], unused[3]);
    // Checked only after every read, so a short or malformed file appends nothing.
    if (!reader.ok())
        return false;
    const InVitroResult result = computeDiffusionPartitionSolubility(input);
    WorkFileAppender appender(path);
    appender.writeLine(result.dsc, result.dvs, result.kscvs, result.cs);
    return appender.close();
}

}  // namespace pmsd
