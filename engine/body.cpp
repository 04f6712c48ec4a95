/*
 * evaluateSystemicRates fills the rate fields of the three body compartments of each species and
 * of the effect state. It takes drug input from either blood uptake or the inner-boundary flux.
 * effectFromConcentration turns a driving concentration into an effect.
 */
#include "body.h"

#include <cmath>

namespace pmsd {

void evaluateSystemicRates(SimulationState& st, int speciesCount, int effectDrugIndex)
{
    for (int s = 0; s < speciesCount; ++s) {
        const std::size_t si = static_cast<std::size_t>(s);
        const CompartmentParams& p = st.in.compartments[si];
        double input = 0.0;  // mcg/s
        if (st.clearance) {
            // Blood uptake at the dermal depth replaces the flux at the inner boundary: the rate
            // constant on the band of uptake, uptakeWidth·L cm deep.
            const Field& layer = st.oneLayer ? st.layer1[si] : st.layer2[si];
            // Input is proportional to the layer value at uptakeNode over a band uptakeWidth·l
            // deep.
            input = st.applicationArea * st.in.absorptionRate * st.cs
                    * layer.value[static_cast<std::size_t>(st.uptakeNode)] * (st.uptakeWidth * st.l);
        } else {
            // Without clearance, input is the diffusive flux set by the inner-boundary gradient,
            // times the application area.
            input = st.dsc * st.innerGradient[si] * st.cs / st.l * st.applicationArea;
        }
        const double c1 = st.central[si].value;
        const double c2 = st.second[si].value;
        const double c3 = st.third[si].value;
        // Mass balance on amounts V·c: loss by k10, k12 and k13 from the central compartment and
        // return from the other two, divided by V1. A zero volume gives a zero rate instead of a
        // division.
        st.central[si].rate =
            p.v1 != 0.0 ? (input - p.v1 * (p.k10 + p.k12 + p.k13) * c1 + p.v2 * p.k21 * c2 + p.v3 * p.k31 * c3) / p.v1
                        : 0.0;
        st.second[si].rate = p.v2 != 0.0 ? (p.v1 * p.k12 * c1 - p.v2 * p.k21 * c2) / p.v2 : 0.0;
        st.third[si].rate = p.v3 != 0.0 ? (p.v1 * p.k13 * c1 - p.v3 * p.k31 * c3) / p.v3 : 0.0;
    }

    if (!st.pharmacodynamics)
        return;
    const SimulationInput& in = st.in;
    // A driving drug outside A, B, C drives nothing.
    const double c = effectDrugIndex >= 1 && effectDrugIndex <= 3
                         ? st.central[static_cast<std::size_t>(effectDrugIndex - 1)].value
                         : 0.0;
    const double state = st.effect.value;
    if (in.pkPdModel == 1) {
        // Effect-compartment model: first-order entry at k1e·c and loss at ke0.
        st.effect.rate = in.k1e * c - in.ke0 * state;
    } else if (in.pkPdModel == 2) {
        const double denominator = in.equation <= 1 ? in.ic50 : in.ec50;
        // With no positive denominator and no concentration the effect rate is not set here and
        // keeps its previous value.
        if (denominator <= 0.0 && c <= 0.0)
            return;
        // Equations 0 and 1 inhibit through ic50, and 2 and 3 stimulate through emax and ec50.
        // Equations 0 and 2 act on kin, and 1 and 3 act on kout. At c = ic50 the inhibition factor
        // is 0.5.
        switch (in.equation) {
        case 0:
            st.effect.rate = in.kin * (1.0 - c / (in.ic50 + c)) - in.kout * state;
            break;
        case 1:
            st.effect.rate = in.kin - in.kout * (1.0 - c / (in.ic50 + c)) * state;
            break;
        case 2:
            st.effect.rate = in.kin * (1.0 + in.emax * c / (in.ec50 + c)) - in.kout * state;
            break;
        case 3:
            st.effect.rate = in.kin - in.kout * (1.0 + in.emax * c / (in.ec50 + c)) * state;
            break;
        default:
            break;
        }
    }
}

double effectFromConcentration(const SimulationInput& in, double c)
{
    switch (in.equation) {
    case 0:
        return in.e0 + in.slope * c;
    case 1:
        // Log-linear: a nonpositive concentration has no logarithm and gives e0.
        return c > 0.0 ? in.e0 + in.slope * std::log(c) : in.e0;
    case 2:
    case 3: {
        if (!(c > 0.0))
            return in.e0;
        // Sigmoid Emax: at c = ec50 the term is emax / 2 for any hill.
        const double cn = std::pow(c, in.hill);
        const double term = in.emax * cn / (std::pow(in.ec50, in.hill) + cn);
        return in.equation == 2 ? in.e0 + term : in.e0 - term;
    }
    default:
        return in.e0;
    }
}

}  // namespace pmsd
