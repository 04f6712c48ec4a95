#include "simoutput.h"

#include "workfile.h"

#include <algorithm>
#include <cmath>

namespace pmsd {
namespace {

bool allFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

void startOutput(const SimulationState& st, int count, SimulationOutput& out)
{
    const std::size_t size = static_cast<std::size_t>(count);
    out.count = count;
    out.nodes = st.n + 1;
    // Every output time, also before the first dose is applied; the first application records
    // its own time over them.
    out.timePoints.resize(size);
    for (std::size_t j = 0; j < size; ++j)
        out.timePoints[j] = static_cast<double>(j) * st.in.outputInterval / 3600.0;
    for (int d = 0; d < 3; ++d) {
        out.amount[d].assign(size, 0.0);
        out.bloodConc[d].assign(size, 0.0);
        out.cumAuc[d].assign(size, 0.0);
    }
    out.effectSiteConc.assign(size, 0.0);
    // E0 is the baseline of an effect; without one the effect column holds 0.
    out.effectValues.assign(size, st.pharmacodynamics ? st.in.e0 : 0.0);
    out.effectDeviation.assign(size, 0.0);
    out.profiles.reset(new double[size * static_cast<std::size_t>(out.nodes) * ProfileCount]);
    std::fill_n(out.profiles.get(), static_cast<std::size_t>(out.nodes) * ProfileCount, 0.0);
    out.profileRows = 1;
    out.profilesFinite = true;
    out.maxTime = 0;
    out.maxAmount = {};
    out.maxBlood = {};
    out.maxEffectSite = 0;
    out.maxEffect = 0;
    out.maxProfile = {};
    out.tmax = {};
    out.cmax = {};
    out.aucTotal = {};

    // Output time 0: the formulation as loaded and the surface as applied.
    double formulation = 0.0;
    if (st.formulation == 1 || st.formulation == 3)
        formulation = st.in.initialConc;
    else if (st.formulation == 2)
        formulation = st.loadingConc;
    for (int v = 0; v < out.nodes; ++v)
        out.profile(0, v, FormulationA) = formulation;
    if (st.formulation == 0)
        out.profile(0, 0, SkinA) = st.cs;
    else if (st.formulation == 3)
        out.profile(0, 0, SkinA) = st.in.initialConc / st.in.matrixPartition;
    // The vehicle's starting maximum stays 0, unlike its time-0 profile.
    out.maxProfile[FormulationA] = st.formulation == 3 ? 0.0 : formulation;
    out.maxProfile[SkinA] = out.profile(0, 0, SkinA);
}

namespace {

// The depth profiles of output time `time`, its maxima included.
void fillProfiles(const SimulationState& st, int time, SimulationOutput& out)
{
    const int n = st.n;
    const double cs = st.cs;
    const std::size_t rowSize = static_cast<std::size_t>(out.nodes) * ProfileCount;
    // Records come in order; a row skipped on the way stays all zeros.
    for (int row = out.profileRows; row < time; ++row)
        std::fill_n(&out.profile(row, 0, 0), rowSize, 0.0);
    out.profileRows = std::max(out.profileRows, time + 1);
    const bool viable = !st.oneLayer;
    std::array<double, ProfileCount> highest = out.maxProfile;
    double* row = &out.profile(time, 0, 0);
    bool finite = true;
    for (int v = 0; v <= n; ++v, row += ProfileCount) {
        const std::size_t inner = static_cast<std::size_t>(v + 1);
        const std::size_t outer = static_cast<std::size_t>(n + 1 - v);
        row[SkinA] = cs * st.layer1[0].value[inner];
        row[SkinB] = cs * st.layer1[1].value[inner];
        row[SkinC] = cs * st.layer1[2].value[inner];
        row[ViableA] = viable ? cs * st.layer2[0].value[outer] : 0.0;
        row[ViableB] = viable ? cs * st.layer2[1].value[outer] : 0.0;
        row[ViableC] = viable ? cs * st.layer2[2].value[outer] : 0.0;
        row[FormulationA] = cs * st.matrix.value[outer];
        for (std::size_t p = 0; p < ProfileCount; ++p) {
            // A value that is not a number raises no maximum.
            highest[p] = row[p] >= highest[p] ? row[p] : highest[p];
            finite = finite && std::isfinite(row[p]);
        }
    }
    out.maxProfile = highest;
    out.profilesFinite = out.profilesFinite && finite;

    if (st.formulation != 2)
        return;
    if (st.dissolutionControl) {
        // What the matrix holds: the dissolved drug and the undissolved drug, which the stored
        // total keeps above the solubility (it never falls below it).
        const double solubility = st.in.solubility / cs;
        for (int v = 0; v <= n; ++v) {
            const std::size_t u = static_cast<std::size_t>(n + 1 - v);
            out.profile(time, v, FormulationA) = cs * (st.matrix.value[u] + (st.matrixTotal.value[u] - solubility));
        }
        return;
    }
    // Moving front: kf whole intervals of the matrix are dissolved; behind the front lies
    // the loading, the dissolved nodes are spread over the dissolved part. A front at the
    // back covers all N intervals, which N·s·L/Lm can miss by rounding (Lm 0.004, L 0.003).
    const bool atBack = st.frontPosition >= st.lm / st.l;
    const double covered = atBack ? n : std::floor(n * st.frontPosition * st.l / st.lm);
    const int kf = static_cast<int>(std::clamp(covered, 0.0, static_cast<double>(n)));
    if (kf < n) {
        for (int v = 0; v <= n - kf - 1; ++v)
            out.profile(time, v, FormulationA) = st.loadingConc;
        if (kf > 1)
            for (int v = n - kf + 1; v <= n - 1; ++v)
                out.profile(time, v, FormulationA) =
                    cs * st.matrix.value[static_cast<std::size_t>((n - v) * (n + 2) / kf)];
    }
    out.profile(time, n - kf, FormulationA) = cs * st.matrix.value[static_cast<std::size_t>(n + 1)];
    out.profile(time, n, FormulationA) = cs * st.matrix.value[1];
}

}  // namespace

void recordProfiles(const SimulationState& st, int time, SimulationOutput& out)
{
    fillProfiles(st, time, out);
    // The formulation column may be replaced after the maxima were taken.
    for (int v = 0; v < out.nodes; ++v)
        out.profilesFinite = out.profilesFinite && std::isfinite(out.profile(time, v, FormulationA));
}

void computeAuc(SimulationOutput& out)
{
    for (int d = 0; d < 3; ++d) {
        std::vector<double>& auc = out.cumAuc[static_cast<std::size_t>(d)];
        const std::vector<double>& c = out.bloodConc[static_cast<std::size_t>(d)];
        auc[0] = 0.0;
        for (int j = 1; j < out.count; ++j) {
            const std::size_t u = static_cast<std::size_t>(j);
            auc[u] = auc[u - 1] + (out.timePoints[u] - out.timePoints[u - 1]) * (c[u - 1] + c[u]) / 2.0;
        }
        out.aucTotal[static_cast<std::size_t>(d)] = auc[static_cast<std::size_t>(out.count - 1)];
    }
}

bool outputIsFinite(const SimulationOutput& out)
{
    if (!allFinite(out.timePoints) || !allFinite(out.effectSiteConc) || !allFinite(out.effectValues)
        || !out.profilesFinite)
        return false;
    for (int d = 0; d < 3; ++d) {
        const std::size_t u = static_cast<std::size_t>(d);
        if (!allFinite(out.amount[u]) || !allFinite(out.bloodConc[u]) || !allFinite(out.cumAuc[u]))
            return false;
    }
    const auto finite = [](double v) { return std::isfinite(v); };
    return std::isfinite(out.maxTime) && std::ranges::all_of(out.maxAmount, finite)
           && std::ranges::all_of(out.maxBlood, finite) && std::isfinite(out.maxEffectSite)
           && std::isfinite(out.maxEffect) && std::ranges::all_of(out.maxProfile, finite)
           && std::ranges::all_of(out.tmax, finite) && std::ranges::all_of(out.cmax, finite)
           && std::ranges::all_of(out.aucTotal, finite);
}

bool appendResults(const std::filesystem::path& path, const SimulationOutput& out)
{
    WorkFileAppender file(path);
    if (!file.ok())
        return false;
    for (int j = 0; j < out.count; ++j) {
        const std::size_t u = static_cast<std::size_t>(j);
        file.writeLine(out.timePoints[u], out.amount[0][u], out.bloodConc[0][u], out.amount[1][u], out.bloodConc[1][u],
                       out.amount[2][u], out.bloodConc[2][u], out.effectSiteConc[u], out.effectValues[u]);
        static constexpr double kZeros[ProfileCount] = {};
        for (int v = 0; v < out.nodes; ++v) {
            const std::size_t at =
                (u * static_cast<std::size_t>(out.nodes) + static_cast<std::size_t>(v)) * ProfileCount;
            const double* row = j < out.profileRows ? &out.profiles[at] : kZeros;
            file.writeValues({row, ProfileCount});
        }
    }
    file.writeLine(out.maxTime, out.maxAmount[0], out.maxBlood[0], out.maxAmount[1], out.maxBlood[1], out.maxAmount[2],
                   out.maxBlood[2]);
    file.writeValues(out.maxProfile);
    file.writeLine(out.maxEffectSite, out.maxEffect);
    // The area of an interval is the difference of two cumulative values: late, small
    // intervals need every digit of them. The total is the last of them and keeps its digits
    // too, so that both say the same.
    for (int d = 0; d < 3; ++d)
        file.writeLine(out.tmax[d], out.cmax[d], RoundTrip{out.aucTotal[d]});
    for (int j = 0; j < out.count; ++j) {
        const std::size_t u = static_cast<std::size_t>(j);
        file.writeLine(RoundTrip{out.cumAuc[0][u]}, RoundTrip{out.cumAuc[1][u]}, RoundTrip{out.cumAuc[2][u]});
    }
    return file.close();
}

}  // namespace pmsd
