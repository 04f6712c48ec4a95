#include "stepbound.h"

#include "skin.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pmsd {
namespace {

// The real stability interval of the classical fourth-order Runge-Kutta methods, Gill's among
// them: a step Δτ amplifies no mode e^(−λτ) with λ·Δτ up to the root 2.7853 of
// z³ − 4z² + 12z − 24 = 0, where the amplification 1 − z + z²/2 − z³/6 + z⁴/24 returns to 1.
constexpr double kStableInterval = 2.785;

/// How a chain is judged.
enum class Test {
    // Every row's sum of magnitudes within the limit: enough for every eigenvalue (Gershgorin),
    // cheap, and slightly stricter than needed.
    RowSums,
    // Every eigenvalue within the limit, exactly.
    Eigenvalues,
};

/// @brief Decides whether a chain of coupled nodes has a mode that a step would amplify.
///
/// Each node's rate depends linearly on its own value and on its two neighbours in the chain.
/// Taken in magnitudes, the chain's matrix is similar to a symmetric tridiagonal one T whose
/// squared off-diagonal entries are the products of neighbours' cross terms, and its largest
/// eigenvalue bounds every eigenvalue of the chain (equals it where rates fall with a node's own
/// value and rise with its neighbours', as diffusion, binding, drift and loss make them). Every
/// eigenvalue of T stays below `limit` exactly when every pivot of limit·I − T is positive (the
/// Sturm count of its LDLᵀ factors).
class Chain {
public:
    Chain(double limit, Test test) : m_limit(limit), m_test(test) {}

    /// Adds a node: `self` the magnitude of its rate's dependence on its own value, `back` on
    /// the node added before it, `ahead` on the node to be added after it (per unit τ).
    void add(double self, double back, double ahead, BoundPlace place)
    {
        if (!m_stable)
            return;
        if (m_test == Test::RowSums) {
            // A coefficient that is not a number fails here and is left to the exact test.
            if (!(self + back + ahead <= m_limit))
                fail(place);
            return;
        }
        // A coefficient that is not finite (a partition coefficient of 0) is no matter of the
        // step: the run's watch on its values names it. The chain is cut around it.
        if (!std::isfinite(self) || !std::isfinite(back) || !std::isfinite(ahead)) {
            m_ahead = 0.0;
            return;
        }
        const double coupling = back * m_ahead;
        const double pivot = m_limit - self - (coupling > 0.0 ? coupling / m_pivot : 0.0);
        m_pivot = pivot;
        m_ahead = ahead;
        if (!(pivot > 0.0))
            fail(place);
    }

    /// The node before the next one is held: the next node starts a chain of its own.
    void cut() { m_ahead = 0.0; }

    Test test() const { return m_test; }
    double limit() const { return m_limit; }
    bool stable() const { return m_stable; }
    BoundPlace place() const { return m_place; }

private:
    void fail(BoundPlace place)
    {
        m_stable = false;
        m_place = place;
    }

    double m_limit;
    Test m_test;
    double m_pivot = 1.0;
    double m_ahead = 0.0;
    bool m_stable = true;
    BoundPlace m_place;
};

/// @brief The linearised skin and formulation equations of one state, node by node, in the
/// order of the chains: the formulation from its back to the surface, layer 1 from the surface
/// to the interface, layer 2 from the interface to the sink.
class Linearisation {
public:
    /// The equations with the formulation applied or `removed`. A current and its flows stop
    /// with the application, before the formulation is taken off.
    Linearisation(const SimulationState& st, BoundReach reach, bool removed)
        : m_st(st), m_now(reach == BoundReach::Now), m_removed(removed)
    {
        const SimulationInput& in = st.in;
        if (removed)
            return;
        if (m_now) {
            m_drift = st.driftVelocity;
            m_pecletSc = st.activePecletSc;
            m_pecletVs = st.activePecletVs;
            m_area = st.applicationArea;
        } else {
            if (st.iontophoresis) {
                m_drift = largestDrift(st);
                m_pecletSc = std::fabs(in.pecletSc);
                m_pecletVs = std::fabs(in.pecletVs);
            }
            for (const Dose& d : in.doses)
                m_area = std::max(m_area, d.size);
        }
    }

    /// Adds the chains of species `s`.
    void addSpecies(Chain& chain, int s) const
    {
        const SimulationState& st = m_st;
        chain.cut();
        // Drug A's surface node is held by the formulation, or is the formulation's own node.
        double surfaceCoupling = 1.0;
        if (s == 0 && !m_removed && st.formulation >= 1 && !st.movingFront) {
            addFormulation(chain);
            surfaceCoupling = 1.0 / st.in.matrixPartition;
        }
        addLayer1(chain, s, surfaceCoupling);
        if (!st.oneLayer && chain.test() == Test::RowSums) {
            addInterfaceAndLayer2RowSums(chain, s);
        } else if (!st.oneLayer) {
            const InterfaceRow in = interfaceRow(s);
            chain.add(in.self, in.back, in.ahead, BoundPlace{s, kLayer1Part});
            addLayer2(chain, s);
        }
        if (s == 0 && m_removed)
            addFreeSurface(chain);
    }

private:
    // 1/(binding factor) of node i of a field, 1 where nothing binds; at most 1 in any state.
    double slowing(const LayerBinding& b, const Field& f, std::size_t i) const
    {
        if (!m_now || !m_st.binding)
            return 1.0;
        const double c = f.value[i];
        if (b.scheme == 0) {
            const double q = b.q * c + 1.0;
            const double q2 = q * q;
            return q2 / (q2 + b.p);
        }
        if (!b.carriesTotal())
            return 1.0;
        // The stages carry the total T = c + K·c^n, so K·n·c^(n−1) = n·(T − c)/c without a power.
        if (c > 0.0)
            return c / (c + b.n * std::max(f.total[i] - c, 0.0));
        return b.n < 1.0 ? 0.0 : (b.n == 1.0 ? 1.0 / (1.0 + b.k) : 1.0);
    }

    // The largest slowing of the interior nodes of a field: a binding factor falls with the
    // concentration (Langmuir, Freundlich n < 1) or rises with it (Freundlich n > 1).
    double largestSlowing(const LayerBinding& b, const Field& f) const
    {
        if (!m_now || !m_st.binding || (b.scheme == 0 && b.p == 0.0) || (b.scheme != 0 && !b.carriesTotal()))
            return 1.0;
        const bool falling = b.scheme == 0 || b.n < 1.0;
        return 1.0 / bindingFactor(b, extremeInterior(f, falling));
    }

    // The largest (`largest`) or smallest concentration of the interior nodes 2..N of a field.
    // The run's watch asks for it after every sub-step: it is taken by value in four lanes, so
    // that no comparison waits on the one before, and a value that is not a number is passed
    // over as by std::max_element.
    double extremeInterior(const Field& f, bool largest) const
    {
        const double* v = f.value.data() + 2;
        const std::size_t count = static_cast<std::size_t>(m_st.n - 1);
        const auto pick = [largest](double kept, double x) { return (largest ? kept < x : x < kept) ? x : kept; };
        double lane[4] = {v[0], v[0], v[0], v[0]};
        std::size_t i = 1;
        for (; i + 4 <= count; i += 4)
            for (std::size_t k = 0; k < 4; ++k)
                lane[k] = pick(lane[k], v[i + k]);
        for (; i < count; ++i)
            lane[0] = pick(lane[0], v[i]);
        return pick(pick(lane[0], lane[1]), pick(lane[2], lane[3]));
    }

    // The largest loss rate of species s over the nodes 2..N of the layer that takes up the drug.
    double largestLoss(int s) const
    {
        double k = 0.0;
        for (int i = 2; i <= m_st.n; ++i)
            k = std::max(k, loss(s, i));
        return k;
    }

    // Loss rate (per τ) of species s at node i of the layer that takes up the drug and holds the
    // enzymes, from metabolism and blood uptake, at its largest: Michaelis-Menten kinetics loses
    // fastest where the substrate is about to arrive.
    double loss(int s, int i) const
    {
        const SimulationState& st = m_st;
        double k = 0.0;
        if (st.metabolism) {
            const std::size_t u = static_cast<std::size_t>(i);
            const double constTerm = 1.0 + st.inhibitionOnConst;
            if (s == 0)
                k += st.enzymeRateAB[u] / constTerm;
            else if (s == 1)
                k += st.enzymeRateBC[u] / (st.oneLayer ? constTerm : 1.0);
        }
        if (st.clearance && i == st.uptakeNode)
            k += st.uptakeRate;
        return k;
    }

    // The upwind speed of layer 1 for species s: its drift and the convection.
    double speed1(int s) const { return m_st.layer1DiffRatio[static_cast<std::size_t>(s)] * m_drift + m_pecletSc; }

    void addFormulation(Chain& chain) const
    {
        const SimulationState& st = m_st;
        const int n = st.n;
        const double d1 = st.layer1DiffRatio[0];
        const double kds = st.in.matrixPartition;
        const double u = speed1(0);
        const BoundPlace place{0, kFormulationPart};
        if (st.formulation == 3) {
            const double scale = m_area * st.l / st.in.vehicleVolume;
            chain.add(std::fabs(d1 / st.h1 + u) / kds * scale, 0.0, d1 / st.h1 * scale, place);
            return;
        }
        const double hf = st.hm;
        const double dm = st.matrixDiffRatio;
        const double inner = dm / (hf * hf);
        // Dissolution draws each node towards the solubility at most at the full rate.
        const double dissolving = st.dissolutionControl ? st.dissolutionRate : 0.0;
        if (chain.test() == Test::RowSums) {
            chain.add(4.0 * inner + dissolving, 0.0, 0.0, place);
        } else {
            chain.add(2.0 * inner + dissolving, 0.0, 2.0 * inner, place);
            for (int i = n; i >= 2; --i)
                chain.add(2.0 * inner + dissolving, inner, inner, place);
        }
        // The surface node holds half an interval of matrix and half an interval of skin.
        const double capacity = hf / 2.0 + st.h1 / (2.0 * kds);
        const double self = std::fabs(dm / hf + (d1 / st.h1 + u) / kds) / capacity + dissolving * hf / 2.0 / capacity;
        chain.add(self, dm / hf / capacity, d1 / st.h1 / capacity, place);
    }

    void addLayer1(Chain& chain, int s, double surfaceCoupling) const
    {
        const SimulationState& st = m_st;
        const std::size_t si = static_cast<std::size_t>(s);
        const Field& f = st.layer1[si];
        const LayerBinding& b = st.layerBinding[si][0];
        const double d = st.layer1DiffRatio[si];
        const double diffusion = d / (st.h1 * st.h1);
        const double upwind = speed1(s) / st.h1;
        const BoundPlace place{s, kLayer1Part};
        const bool losing = st.oneLayer && (st.metabolism || st.clearance);
        if (chain.test() == Test::RowSums) {
            const double rows = std::fabs(2.0 * diffusion + upwind) + (losing ? largestLoss(s) : 0.0)
                                + std::fabs(diffusion + upwind) * std::max(1.0, surfaceCoupling) + diffusion;
            chain.add(rows * largestSlowing(b, f), 0.0, 0.0, place);
        } else {
            for (int i = 2; i <= st.n; ++i) {
                const double slow = slowing(b, f, static_cast<std::size_t>(i));
                const double k = losing ? loss(s, i) : 0.0;
                const double back = std::fabs(diffusion + upwind) * slow * (i == 2 ? surfaceCoupling : 1.0);
                chain.add(std::fabs(2.0 * diffusion + upwind + k) * slow, back, diffusion * slow, place);
            }
        }
        if (st.oneLayer)
            chain.cut();  // the sink
    }

    // The interface node of two layers, its viable-skin side held at the partition ratio: its
    // rate's dependence on itself, on the last stratum corneum node and on the first viable-skin node.
    struct InterfaceRow {
        double self, back, ahead;
    };
    InterfaceRow interfaceRow(int s) const
    {
        const SimulationState& st = m_st;
        const std::size_t si = static_cast<std::size_t>(s);
        const double d1 = st.layer1DiffRatio[si];
        const double d2 = st.layer2DiffRatio[si];
        const double ksc = st.interfacePartition[si];
        const double h1 = st.h1;
        const double h2 = st.h2;
        const double in1 = st.iontophoresis ? speed1(s) : 0.0;
        const double out2 = st.iontophoresis ? m_pecletVs : 0.0;
        return {std::fabs(d1 / (h1 * h1) + d2 / (ksc * h1 * h2) + out2 / (ksc * h1)),
                std::fabs(d1 / (h1 * h1) + in1 / h1), d2 / (h1 * h2)};
    }

    // The interface and the viable skin by their row sums. The viable skin is taken on a scale σ
    // times that of the interface node: a similarity of the equations, which moves no eigenvalue
    // but divides the interface's term on the first viable-skin node by σ and multiplies that
    // node's term on the interface by σ. The viable skin is often much faster than the stratum
    // corneum, and unscaled the interface's row would fail where no mode grows; σ is chosen in
    // the middle of the range in which both rows keep within the limit, when there is one.
    void addInterfaceAndLayer2RowSums(Chain& chain, int s) const
    {
        const SimulationState& st = m_st;
        const std::size_t si = static_cast<std::size_t>(s);
        const InterfaceRow in = interfaceRow(s);
        const double diffusion = st.layer2DiffRatio[si] / (st.h2 * st.h2);
        const double upwind = m_pecletVs / st.h2;
        const double loss = st.metabolism || st.clearance ? largestLoss(s) : 0.0;
        const double slow = largestSlowing(st.layerBinding[si][1], st.layer2[si]);
        const double neighbour = std::fabs(diffusion + upwind) * slow;
        // Every viable-skin row but for its term on the node before it.
        const double rest = (std::fabs(2.0 * diffusion + upwind) + loss + diffusion) * slow;
        const double towardsInterface = neighbour / st.interfacePartition[si];
        const double roomInterface = chain.limit() - in.self - in.back;
        const double roomViable = chain.limit() - rest;
        double sigma = std::sqrt(in.ahead / towardsInterface);
        if (roomInterface > 0.0 && roomViable > 0.0)
            sigma = std::sqrt(in.ahead / roomInterface * (roomViable / towardsInterface));
        if (!(std::isfinite(sigma) && sigma > 0.0))
            sigma = 1.0;
        chain.add(in.self, in.back, in.ahead / sigma, BoundPlace{s, kLayer1Part});
        chain.add(rest + std::max(neighbour, sigma * towardsInterface), 0.0, 0.0, BoundPlace{s, kLayer2Part});
        chain.cut();  // the sink
    }

    // Layer 2 from the interface down to the sink (its nodes are numbered from the bottom).
    void addLayer2(Chain& chain, int s) const
    {
        const SimulationState& st = m_st;
        const std::size_t si = static_cast<std::size_t>(s);
        const Field& f = st.layer2[si];
        const LayerBinding& b = st.layerBinding[si][1];
        const double diffusion = st.layer2DiffRatio[si] / (st.h2 * st.h2);
        const double upwind = m_pecletVs / st.h2;
        const double interface = 1.0 / st.interfacePartition[si];
        const bool losing = st.metabolism || st.clearance;
        for (int j = st.n; j >= 2; --j) {
            const double slow = slowing(b, f, static_cast<std::size_t>(j));
            const double k = losing ? loss(s, j) : 0.0;
            const double back = std::fabs(diffusion + upwind) * slow * (j == st.n ? interface : 1.0);
            chain.add(std::fabs(2.0 * diffusion + upwind + k) * slow, back, diffusion * slow,
                      BoundPlace{s, kLayer2Part});
        }
        chain.cut();  // the sink
    }

    // The free surface node after removal takes its rate from nodes 3 and 1, out of the order
    // of the chain: it is bounded apart, by the sum of its rate's dependences.
    void addFreeSurface(Chain& chain) const
    {
        const SimulationState& st = m_st;
        const double diffusion = st.layer1DiffRatio[0] / (st.h1 * st.h1);
        double slow = 1.0;
        if (m_now && st.binding)
            slow = 1.0 / bindingFactor(st.layerBinding[0][0], st.layer1[0].value[1]);
        const double k = st.oneLayer && st.metabolism ? st.enzymeRateAB[1] / (1.0 + st.inhibitionOnConst) : 0.0;
        chain.cut();
        chain.add((2.0 * diffusion + k) * slow, 0.0, 0.0, BoundPlace{0, kLayer1Part});
        chain.cut();
    }

    const SimulationState& m_st;
    bool m_now, m_removed;
    double m_drift = 0.0, m_pecletSc = 0.0, m_pecletVs = 0.0;
    double m_area = 0.0;
};

// Adds the body's compartments of every species and the effect state, which the skin's sub-step
// steps too. Their rates are per second: `perTau` (seconds per unit τ) puts them on the skin's
// time. The skin drives them and they drive nothing back, so their modes are their own.
void addBody(Chain& chain, const SimulationState& st, BoundReach reach, double perTau)
{
    for (int s = 0; s < st.speciesCount; ++s) {
        const CompartmentParams& p = st.in.compartments[static_cast<std::size_t>(s)];
        // A compartment that nothing feeds never holds drug, so its rates move none and need no
        // step: the central compartment takes the drug from the skin, the others from it alone.
        const bool central = p.v1 != 0.0;
        const bool second = central && p.v2 != 0.0 && p.k12 != 0.0;
        const bool third = central && p.v3 != 0.0 && p.k13 != 0.0;
        // The exchange terms of a pair of compartments, v1·k12/v2 and v2·k21/v1, enter as their
        // geometric mean √(k12·k21): a similarity of the equations, so the row sums are tight.
        const double toSecond = second ? std::sqrt(std::fabs(p.k12 * p.k21)) : 0.0;
        const double toThird = third ? std::sqrt(std::fabs(p.k13 * p.k31)) : 0.0;
        chain.cut();
        chain.add(second ? std::fabs(p.k21) * perTau : 0.0, 0.0, toSecond * perTau, BoundPlace{s, kSecondPart});
        chain.add(central ? std::fabs(p.k10 + p.k12 + p.k13) * perTau : 0.0, toSecond * perTau, toThird * perTau,
                  BoundPlace{s, kCentralPart});
        chain.add(third ? std::fabs(p.k31) * perTau : 0.0, toThird * perTau, 0.0, BoundPlace{s, kThirdPart});
    }
    if (!st.pharmacodynamics)
        return;
    const SimulationInput& in = st.in;
    double rate = 0.0;
    if (in.pkPdModel == 1) {
        // The effect compartment takes the drug from the blood of the driving drug alone.
        const int drug = in.effectiveDrug;
        const bool fed = in.k1e != 0.0 && drug >= 0 && drug < st.speciesCount
                         && in.compartments[static_cast<std::size_t>(drug)].v1 != 0.0;
        rate = fed ? std::fabs(in.ke0) : 0.0;
    } else if (in.pkPdModel == 2) {
        // The turnover of equations 1 and 3 is Kout times a factor of the driving concentration:
        // at most 1 for an inhibited loss, up to 1 + Emax for a stimulated one.
        double factor = 1.0;
        if (in.equation == 1 || in.equation == 3) {
            const int drug = in.effectiveDrug;
            const double c = drug >= 0 && drug <= 2 ? st.central[static_cast<std::size_t>(drug)].value : 0.0;
            const double now = in.equation == 1 ? 1.0 - c / (in.ic50 + c) : 1.0 + in.emax * c / (in.ec50 + c);
            // Where the factor has no value (IC50 + C = 0) the rate is not evaluated at all.
            factor = std::isfinite(now) ? std::fabs(now) : 1.0;
            if (reach == BoundReach::Any)
                factor = std::max(factor, in.equation == 1 ? 1.0 : std::max(1.0, std::fabs(1.0 + in.emax)));
        }
        rate = std::fabs(in.kout) * factor;
    }
    chain.cut();
    chain.add(rate * perTau, 0.0, 0.0, BoundPlace{0, kEffectPart});
}

// The chains of every part of the equations of `st`, judged by `test`.
Chain judge(const SimulationState& st, double stepTau, BoundReach reach, Test test)
{
    const bool now = reach == BoundReach::Now;
    Chain chain(kStableInterval / stepTau, test);
    for (bool removed : {false, true}) {
        if (now && removed != formulationRemoved(st, st.hoursNow))
            continue;
        const Linearisation equations(st, reach, removed);
        for (int s = 0; s < st.speciesCount; ++s)
            equations.addSpecies(chain, s);
    }
    addBody(chain, st, reach, st.l * st.l / st.dsc);
    return chain;
}

}  // namespace

bool rowSumsShowStable(const SimulationState& st, double stepTau, BoundReach reach)
{
    return judge(st, stepTau, reach, Test::RowSums).stable();
}

bool stepIsStable(const SimulationState& st, double stepTau, BoundReach reach, BoundPlace* where)
{
    // Most steps keep well within the bound: the row sums tell so without the exact test.
    if (rowSumsShowStable(st, stepTau, reach))
        return true;
    const Chain chain = judge(st, stepTau, reach, Test::Eigenvalues);
    if (!chain.stable() && where)
        *where = chain.place();
    return chain.stable();
}

}  // namespace pmsd
