#include "simsetup.h"

#include "noderule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pmsd {
namespace {

constexpr int kMaxMesh = 32767;
// Blood uptake acts on a band of a tenth of the layer that holds it, whatever the mesh.
constexpr int kUptakeBandsPerLayer = 10;
// F/RT at body temperature (1/V).
constexpr double kFaradayOverRT = 37.41559019739149;

void setUpEnzymes(SimulationState& st)
{
    const SimulationInput& in = st.in;
    const std::size_t size = static_cast<std::size_t>(st.n + 2);
    st.enzymeRateAB.assign(size, 0.0);
    st.enzymeRateBC.assign(size, 0.0);
    if (!st.metabolism)
        return;
    const double scale = st.l * st.l / st.dsc;
    double uniformAB = 0.0;
    double uniformBC = 0.0;
    if (in.kinetics != 0) {
        uniformAB = in.rateAB * scale;
        uniformBC = in.rateBC * scale;
    } else {
        // Concentrations are scaled by Cs, so Vmax·C/(Km + C) becomes
        // (Vmax/Km)·a/(1 + (Cs/Km)·a): saturation sets in where C reaches Km.
        if (in.kmAB != 0.0) {
            uniformAB = in.vmaxAB / in.kmAB * scale;
            st.kmScaleAB = st.cs / in.kmAB;
        }
        if (in.kmBC != 0.0) {
            uniformBC = in.vmaxBC / in.kmBC * scale;
            st.kmScaleBC = st.cs / in.kmBC;
        }
    }
    std::fill(st.enzymeRateAB.begin(), st.enzymeRateAB.end(), uniformAB);
    std::fill(st.enzymeRateBC.begin(), st.enzymeRateBC.end(), uniformBC);
    if (in.enzymeDistribution == 1) {
        // Convex: no activity at the surface (or dermal end), twice the uniform value at the
        // depth of maximum activity.
        const int n = st.n;
        const int k = nodeAtDepth(st, in.maxActivityDepth);
        for (std::vector<double>* table : {&st.enzymeRateAB, &st.enzymeRateBC}) {
            const double v = (*table)[1];
            for (int i = 1; i <= n; ++i) {
                double shape = 2.0;
                if (i < k)
                    shape = 2.0 * (i - 1) / (k - 1);
                else if (i > k)
                    shape = 2.0 * (n - i) / (n - k);
                (*table)[static_cast<std::size_t>(i)] = v * shape;
            }
        }
    }
    // Competitive inhibition (code 1) raises the apparent Km, the constant term of the
    // denominator; uncompetitive inhibition (code 2) scales the substrate term; code 3 both.
    const double c = in.inhibitionConst != 0.0 ? in.inhibitorConc / in.inhibitionConst : 0.0;
    st.inhibitionOnConst = (in.inhibition == 1 || in.inhibition == 3) ? c : 0.0;
    st.inhibitionOnConc = (in.inhibition == 2 || in.inhibition == 3) ? c : 0.0;
}

// Places the blood uptake at the node of Dd on the run's mesh, by the rule of nodeAtDepth, with
// one strength on every mesh: the rate constant on a band of a tenth of the layer, lumped at
// that node. A one-layer Dd above the first node below the surface takes that node, L/n down,
// as the surface that the formulation holds would take up nothing.
void placeUptake(SimulationState& st)
{
    const int n = st.n;
    st.uptakeNode = std::clamp(nodeAtDepthOnMesh(st.oneLayer, st.l, st.h, st.dd, n), 2, n);
    const double widthInSpacings = static_cast<double>(n) / kUptakeBandsPerLayer;
    st.uptakeWidth = (st.oneLayer ? st.h1 : st.h2) * widthInSpacings;
    st.uptakeRate = st.absorptionRate * widthInSpacings;
}

template <typename... Values> std::string cannotCalculate(const char* format, Values... values)
{
    char text[640];
    std::snprintf(text, sizeof text, format, values...);
    return std::string("The case cannot be calculated: ") + text;
}

// The significant digits that a refusal comparing `a` with `b` prints them with: six, or as many
// more as tell two different values apart (a peak typed as 0.0071000001 cm below a skin typed as
// 0.071 mm, 0.0070999999999999995 cm, which six digits print alike); 17 tell any two doubles apart.
int digitsApart(double a, double b)
{
    constexpr int kShortest = 6;
    constexpr int kEvery = 17;
    if (a == b || !std::isfinite(a) || !std::isfinite(b))
        return kShortest;
    for (int digits = kShortest; digits < kEvery; ++digits) {
        char textA[32];
        char textB[32];
        std::snprintf(textA, sizeof textA, "%.*g", digits, a);
        std::snprintf(textB, sizeof textB, "%.*g", digits, b);
        if (std::string(textA) != textB)
            return digits;
    }
    return kEvery;
}

// The fewest significant digits that print `value` so that it reads back to itself: the peak's
// box holds cm, so a peak refused is told as it was typed.
int shortestDigits(double value)
{
    constexpr int kEvery = 17;
    for (int digits = 1; digits < kEvery; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            return digits;
    }
    return kEvery;
}

// The refusal of a convex enzyme peak that is not finite or lies deeper than `bottom` cm, the
// skin's bottom, by more than the node rule's part of the layer from `top` cm (liesBelowBottom):
// `bottomName` names it in the text (two layers), and the Skin Structure page shows it in the box
// `bottomBox`. Empty when the peak lies at the bottom or above.
std::string peakFault(const SimulationState& st, double top, double bottom, const char* bottomName,
                      const char* bottomBox)
{
    if (!st.metabolism || st.in.enzymeDistribution != 1)
        return {};
    const double peak = st.in.maxActivityDepth;
    if (!std::isfinite(peak))
        return cannotCalculate("the distance from the skin surface to the maximum activity layer (%.6g cm) is "
                               "not a finite number.",
                               peak);
    if (!liesBelowBottom(top, bottom, peak))
        return {};
    const int typed = shortestDigits(peak);
    const int digits = digitsApart(peak, bottom);
    if (st.oneLayer)
        return cannotCalculate("the distance from the skin surface to the maximum activity layer (%.*g cm) lies "
                               "below the skin, which is %.*g cm thick. Enter a Distance from Skin Surface to "
                               "Maximum Activity Layer no greater than the skin's thickness, the %s on the Skin "
                               "Structure page.",
                               typed, peak, digits, bottom, bottomBox);
    return cannotCalculate("the distance from the skin surface to the maximum activity layer (%.*g cm) lies below "
                           "the skin, which ends at %s (%.*g cm). Enter a Distance from Skin Surface to Maximum "
                           "Activity Layer no greater than the %s on the Skin Structure page.",
                           typed, peak, bottomName, digits, bottom, bottomBox);
}

// Why the viable skin of `st` would span no depth, or its blood uptake or the peak of its
// enzyme activity lie at no depth of the skin, for the user; an empty text when each of these
// distances lies below the one above it. A one-layer skin is [0, L] whatever the subcutaneous
// distance, its uptake lies inside it; the Skin Structure page shows L in the box "Distance to
// Dermal Microcirculation" in vivo and "Thickness of Whole Skin" in vitro. The skin of two
// layers ends at H: in vitro the whole skin's thickness, and nothing takes it up; in vivo the
// dermal microcirculation, or the subcutaneous tissue when the blood takes the drug up in the
// skin. A peak lies no deeper than the skin's bottom: the engine has no node below it.
std::string domainFault(const SimulationState& st)
{
    if (st.oneLayer) {
        if (st.clearance && !(st.dd > 0.0 && liesAboveBottom(0.0, st.l, st.dd))) {
            // An uptake that the node rule takes for the bottom is told as lying at it.
            const bool atBottom = !liesAboveBottom(0.0, st.l, st.dd) && !liesBelowBottom(0.0, st.l, st.dd);
            const int digits = digitsApart(st.dd, atBottom ? st.dd : st.l);
            return cannotCalculate("the depth of blood uptake below the skin surface (%.*g cm) does not lie inside the "
                                   "skin, which is %.*g cm thick. Enter a Depth of Blood Uptake below Skin Surface "
                                   "above 0 and below the skin's thickness, the Distance to Dermal Microcirculation "
                                   "on the Skin Structure page, or choose \"100%% Blood Absorption (Sink Condition)\".",
                                   digits, st.dd, digits, st.l);
        }
        return peakFault(st, 0.0, st.l, nullptr,
                         st.inVitro ? "Thickness of Whole Skin" : "Distance to Dermal Microcirculation");
    }
    const char* const aboveTheStratumCorneum = "%s (%.*g cm) is not greater than the thickness of the stratum corneum "
                                               "(%.*g cm).";
    const char* bottom = "the distance to the dermal microcirculation";
    const char* bottomBox = "Distance to Dermal Microcirculation";
    if (st.inVitro) {
        bottom = "the thickness of the whole skin";
        bottomBox = "Thickness of Whole Skin";
    } else if (st.clearance) {
        bottom = "the distance to the subcutaneous tissue";
        bottomBox = "Distance to Subcutaneous Tissue";
    }
    if (!(st.h > st.l)) {
        const int digits = digitsApart(st.h, st.l);
        return cannotCalculate(aboveTheStratumCorneum, bottom, digits, st.h, digits, st.l);
    }
    if (st.clearance) {
        if (!(st.dd > st.l)) {
            const int digits = digitsApart(st.dd, st.l);
            return cannotCalculate(aboveTheStratumCorneum, "the distance to the dermal microcirculation", digits, st.dd,
                                   digits, st.l);
        }
        if (!(st.h > st.dd)) {
            const int digits = digitsApart(st.h, st.dd);
            return cannotCalculate("the distance to the subcutaneous tissue (%.*g cm) is not greater than the distance "
                                   "to the dermal microcirculation (%.*g cm).",
                                   digits, st.h, digits, st.dd);
        }
    }
    return peakFault(st, st.l, st.h, bottom, bottomBox);
}

}  // namespace

int nodeAtDepth(const SimulationState& st, double depth)
{
    return nodeAtDepthOnMesh(st.oneLayer, st.l, st.h, depth, st.n);
}

bool setUpSimulation(SimulationState& st, std::string* failure)
{
    const auto refuse = [failure](std::string why) {
        if (failure)
            *failure = std::move(why);
        return false;
    };
    const char* const outOfRange = "The case cannot be calculated: the mesh, output interval, calculation length, "
                                   "skin thickness or Dsc is out of range.";
    SimulationInput& in = st.in;
    if (in.meshCount < 2 || in.meshCount > kMaxMesh || !(in.outputInterval > 0.0) || !std::isfinite(in.outputInterval)
        || !(in.calcLength >= 0.0) || !std::isfinite(in.calcLength))
        return refuse(outOfRange);
    if (in.formulation < 0 || in.formulation > 3 || in.skinLayers < 0 || in.skinLayers > 1
        || in.modelType != 2 * in.formulation + in.skinLayers)
        return refuse(outOfRange);
    st.n = in.meshCount;
    st.oneLayer = in.skinLayers == 1;
    st.formulation = in.formulation;
    st.binding = in.binding == 1;
    st.metabolism = in.metabolism == 1;
    st.iontophoresis = in.iontophoresis == 1;
    // A diffusion cell: the skin lies over a receptor that takes up whatever leaves it (a sink),
    // and there is no body, so neither blood uptake in the skin, the blood nor an effect.
    st.inVitro = in.condition == 1;
    if (st.inVitro)
        in.compartments = {};
    st.pharmacodynamics = !st.inVitro && in.pharmacodynamics == 1;
    // Drug C is formed by the step B -> C of the kinetics chosen; the other kinetics' constant
    // is none of the case's.
    st.drugCActive = st.metabolism && (in.kinetics != 0 ? in.rateBC > 0.0 : in.vmaxBC > 0.0);
    st.speciesCount = 1 + (st.metabolism ? 1 : 0) + (st.drugCActive ? 1 : 0);
    st.dissolutionControl = st.formulation == 2 && in.dissolutionControlled == 1;
    st.movingFront = st.formulation == 2 && !st.dissolutionControl;
    st.clearance = !st.inVitro && in.clearance == 1;

    st.l = in.thickness1;
    st.dd = in.dermalDepth;
    st.h = st.clearance ? in.subcutDepth : in.dermalDepth;
    st.lm = in.matrixThickness;
    st.dsc = in.dsc;
    st.cs = in.surfaceConc;
    // Skin time and depth are scaled by these; without them no step can be taken.
    if (!(st.l > 0.0) || !(st.dsc > 0.0) || !std::isfinite(st.l * st.l / st.dsc))
        return refuse(outOfRange);
    if (std::string fault = domainFault(st); !fault.empty())
        return refuse(std::move(fault));

    const int n = st.n;
    st.h1 = 1.0 / n;
    st.h2 = (st.h - st.l) / (st.l * n);
    st.hm = st.lm / (st.l * n);
    st.tauToHours = st.l * st.l / (st.dsc * 3600.0);
    const double scale = st.l * st.l / st.dsc;

    st.matrixDiffRatio = in.matrixDiffusivity / st.dsc;
    st.layer1DiffRatio = {1.0, in.metaboliteDsc[0] / st.dsc, in.metaboliteDsc[1] / st.dsc};
    st.layer2DiffRatio = {in.dvs / st.dsc, in.metaboliteDvs[0] / st.dsc, in.metaboliteDvs[1] / st.dsc};
    st.interfacePartition = {in.ksc, in.metaboliteKsc[0], in.metaboliteKsc[1]};
    st.absorptionRate = in.absorptionRate * scale;
    st.dissolutionRate = in.dissolutionRate * scale;
    st.enzymeDecay = in.enzymeDecay * scale;
    if (st.clearance)
        placeUptake(st);
    setUpEnzymes(st);
    st.driftFull = st.iontophoresis ? in.charge * in.potential * kFaradayOverRT : 0.0;
    st.iontoCycle = in.iontoTime[2];
    if (st.formulation == 2) {
        in.initialConc = in.solubility;
        st.loadingConc = in.loadingRatio * in.solubility;
    }
    for (int s = 0; s < 3; ++s) {
        const BindingInput& b = in.bindingInput[static_cast<std::size_t>(s)];
        auto& layers = st.layerBinding[static_cast<std::size_t>(s)];
        layers[0] = {b.scheme, b.langmuirPsc, b.langmuirQsc * st.cs, b.freundlichKsc, b.freundlichExpSc};
        layers[1] = {b.scheme, b.langmuirPvs, b.langmuirQvs * st.cs, b.freundlichKvs, b.freundlichExpVs};
    }
    st.surfaceRatio = 1.0;
    return true;
}

void applyInitialState(SimulationState& st)
{
    const int n = st.n;
    const int size = n + 2;
    for (int s = 0; s < 3; ++s) {
        st.layer1[static_cast<std::size_t>(s)].reset(size);
        st.layer2[static_cast<std::size_t>(s)].reset(size);
        st.central[static_cast<std::size_t>(s)] = {};
        st.second[static_cast<std::size_t>(s)] = {};
        st.third[static_cast<std::size_t>(s)] = {};
    }
    st.matrix.reset(size);
    st.matrixTotal.reset(size);
    st.innerGradient = {};
    st.permeatedSum = {};
    st.hoursNow = 0.0;
    st.effect = {};
    if (st.pharmacodynamics && st.in.pkPdModel == 2)
        st.effect.value = st.in.e0;

    const double ci = st.in.initialSkinConc / st.cs;
    const double cf = st.in.initialConc / st.cs;
    const double cl = st.loadingConc / st.cs;
    Field& a1 = st.layer1[0];
    for (int i = 1; i <= n + 1; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        a1.value[u] = st.oneLayer ? ci : ci * st.in.ksc;
        if (!st.oneLayer)
            st.layer2[0].value[u] = ci;
        if (st.formulation >= 1)
            st.matrix.value[u] = cf;
        if (st.formulation == 2)
            st.matrixTotal.value[u] = cl;
    }
    a1.value[1] = st.formulation == 0 ? 1.0 : cf / st.in.matrixPartition;

    // Freundlich layers start their totals from the free concentrations.
    if (!st.binding)
        return;
    for (int s = 0; s < 3; ++s) {
        const std::size_t si = static_cast<std::size_t>(s);
        for (int layer = 0; layer < (st.oneLayer ? 1 : 2); ++layer) {
            const LayerBinding& b = st.layerBinding[si][static_cast<std::size_t>(layer)];
            if (!b.carriesTotal())
                continue;
            Field& f = layer == 0 ? st.layer1[si] : st.layer2[si];
            f.total.assign(static_cast<std::size_t>(size), 0.0);
            for (int i = 2; i <= n; ++i)
                f.total[static_cast<std::size_t>(i)] = b.total(f.value[static_cast<std::size_t>(i)]);
        }
    }
}

}  // namespace pmsd
