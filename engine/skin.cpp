#include "skin.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace pmsd {
namespace {

// The skin equations work on raw node arrays; every loop stays inside 0..N+1.

void setDiffusion(const double* c, double* r, int n, double d, double invH2)
{
    for (int i = 2; i <= n; ++i)
        r[i] = (d * (c[i + 1] - c[i]) - d * (c[i] - c[i - 1])) * invH2;
}

// Adds −speed·(c(i) − c(upstream))/h, the first-order upwind difference of a drift (speed D·v)
// or a convection (speed Pe) flowing inward. The upstream node is the one nearer the surface:
// i − 1 in layer 1, numbered from the surface, and i + 1 in layer 2, numbered from the bottom.
// Every face so carries its upstream value, as the interface and the inner boundary do, and
// what one node loses its downstream neighbour gains.
void addUpwind(const double* c, double* r, int n, double speed, double h, int upstream)
{
    const double factor = -speed / h;
    for (int i = 2; i <= n; ++i)
        r[i] += (c[i] - c[i + upstream]) * factor;
}

// Langmuir binding of the interior nodes; Freundlich layers carry their totals instead.
void applyBinding(const LayerBinding& b, const double* c, double* r, int first, int last)
{
    if (b.scheme != 0)
        return;
    // r / (1 + p/q²) written as r·q²/(q² + p): one division per node.
    for (int i = first; i <= last; ++i) {
        const double q = b.q * c[i] + 1.0;
        const double q2 = q * q;
        r[i] = r[i] * q2 / (q2 + b.p);
    }
}

// Newton's method on f(x) = x^power + k·x − total, increasing and convex in x >= 0 for
// power >= 1: from above it falls to the root without overshooting, from below its first
// step lands above it. `upper` lies above the root. Returns the root x and x^power.
std::pair<double, double> convexRoot(double power, double k, double total, double upper, double x)
{
    if (!(x > 0.0 && x < upper))
        x = upper;
    // The total alone is conserved; the free concentration only needs to be accurate.
    constexpr double kTolerance = 1e-13;
    constexpr int kMaxIterations = 100;
    double below = 0.0;
    for (int it = 0; it < kMaxIterations; ++it) {
        below = std::pow(x, power - 1.0);
        const double step = (x * below + k * x - total) / (power * below + k);
        const double next = std::min(x - step, upper);
        const bool done = std::fabs(next - x) <= kTolerance * next;
        x = next;
        if (done)
            break;
    }
    // x moved by less than the tolerance since `below` was taken.
    return {x, x * below};
}

// Metabolic terms of the interior nodes of the layer where the enzymes act: A loses
// rateAB, B gains it and loses rateBC, C gains rateBC. `inhibitBC` is false in the viable
// skin of a two-layer model, where the inhibitor does not act on the step B to C.
void addMetabolism(SimulationState& st, std::array<Field, 3>& layer, double decay, bool inhibitBC)
{
    const int n = st.n;
    const double* a = layer[0].value.data();
    const double* b = layer[1].value.data();
    double* ra = layer[0].rate.data();
    double* rb = layer[1].rate.data();
    double* rc = st.drugCActive ? layer[2].rate.data() : nullptr;
    const double* eAB = st.enzymeRateAB.data();
    const double* eBC = st.enzymeRateBC.data();
    const double constTerm = 1.0 + st.inhibitionOnConst;
    const double concAB = st.kmScaleAB * (1.0 + st.inhibitionOnConc);
    const double constBC = inhibitBC ? constTerm : 1.0;
    const double concBC = inhibitBC ? st.kmScaleBC * (1.0 + st.inhibitionOnConc) : st.kmScaleBC;
    for (int i = 2; i <= n; ++i) {
        const double ab = decay * eAB[i] * a[i] / (constTerm + concAB * a[i]);
        const double bc = decay * eBC[i] * b[i] / (constBC + concBC * b[i]);
        ra[i] -= ab;
        rb[i] += ab;
        rb[i] -= bc;
        if (rc)
            rc[i] += bc;
    }
}

// A declining potential's drift: full·(seconds/(L²/Dsc))^exponent, its clock starting at this offset.
constexpr double kDeclineStartSeconds = 1602.0;
constexpr double kDeclineExponent = -0.18;

void updateIontophoresis(SimulationState& st, double t)
{
    st.driftVelocity = 0.0;
    st.activePecletSc = 0.0;
    st.activePecletVs = 0.0;
    const double ts = st.in.iontoTime[0];
    const double ta = st.in.iontoTime[1];
    if (st.iontoCycle == 0.0)
        st.iontoCycle = st.applicationDuration;
    const double tb = st.iontoCycle;
    // b: the smallest b >= 1 with ts + b·tb > t. A cycle that is not positive (an application
    // of zero duration) is taken as one endless cycle.
    double b = 1.0;
    if (tb > 0.0 && ts + tb <= t) {
        b = std::floor((t - ts) / tb) + 1.0;
        while (b > 1.0 && ts + (b - 1.0) * tb > t)
            b -= 1.0;
        while (ts + b * tb <= t)
            b += 1.0;
    }
    const double cycleShift = tb > 0.0 ? (b - 1.0) * tb : 0.0;
    const double tc = ts + cycleShift;
    const double te = tc + ta;
    if (t > tc) {
        st.driftVelocity = st.driftFull;
        if (st.in.potentialMode == 1) {
            // The decline runs on the clock t − (b−1)·tb, 1602 s after its own zero.
            const double seconds = (t - cycleShift) * 3600.0 + kDeclineStartSeconds;
            st.driftVelocity = st.driftFull * std::pow(seconds / (st.l * st.l / st.dsc), kDeclineExponent);
        }
        st.activePecletSc = st.in.pecletSc;
        st.activePecletVs = st.in.pecletVs;
    }
    if (t >= te)
        st.driftVelocity = 0.0;
    if (t > te) {
        st.activePecletSc = 0.0;
        st.activePecletVs = 0.0;
    }
    if (t >= st.applicationDuration) {
        st.driftVelocity = 0.0;
        st.activePecletSc = 0.0;
        st.activePecletVs = 0.0;
    }
}

// Matrix and skin share the surface node: half an interval of matrix and half an interval of
// skin, kept in partition equilibrium (skin = matrix/Kds). The back node holds half an
// interval too. So the nodes together hold exactly the matrix's drug, and what leaves the
// matrix is what the skin takes up.
double surfaceCapacity(const SimulationState& st, double hf)
{
    return hf / 2.0 + st.h1 / (2.0 * st.in.matrixPartition);
}

// Flux of drug A out of the surface node into the skin (dimensionless, per unit τ): the
// diffusion to node 2 and, while a current or a convective flow acts, the upwind drift and
// convection that node 2 draws from the surface. The formulation loses exactly this.
double surfaceOutflow(const SimulationState& st, const double* c)
{
    const double carried = st.layer1DiffRatio[0] * st.driftVelocity + st.activePecletSc;
    return st.layer1DiffRatio[0] * (c[1] - c[2]) / st.h1 + carried * c[1];
}

void setMatrixRates(SimulationState& st, double hf, const double* c)
{
    const int n = st.n;
    const double* m = st.matrix.value.data();
    double* rm = st.matrix.rate.data();
    const double dm = st.matrixDiffRatio;
    const double invH2 = 1.0 / (hf * hf);
    rm[1] = ((m[2] - m[1]) * dm / hf - surfaceOutflow(st, c)) / surfaceCapacity(st, hf);
    setDiffusion(m, rm, n, dm, invH2);
    rm[n + 1] = 2.0 * (m[n] - m[n + 1]) * dm * invH2;
}

void addDissolution(SimulationState& st)
{
    const int n = st.n;
    const double cs = st.in.solubility / st.cs;
    const double cl = st.loadingConc / st.cs;
    const double* m = st.matrix.value.data();
    const double* total = st.matrixTotal.value.data();
    double* rm = st.matrix.rate.data();
    double* rt = st.matrixTotal.rate.data();
    // What dissolves in the surface node's half interval of matrix is shared with the skin.
    const double surfaceShare = st.hm / 2.0 / surfaceCapacity(st, st.hm);
    for (int i = 1; i <= n + 1; ++i) {
        double d = 0.0;
        // A loading at or below the solubility leaves nothing undissolved to dissolve.
        if (total[i] > cs && cl > cs)
            d = std::pow((total[i] - cs) / (cl - cs), 2.0 / 3.0) * (cs - m[i]) * st.dissolutionRate;
        rm[i] += i == 1 ? d * surfaceShare : d;
        rt[i] = -d;
    }
}

// Surface node of drug A and the formulation (step 3 of the equations).
void setSurfaceAndFormulation(SimulationState& st, double t)
{
    const int n = st.n;
    Field& a = st.layer1[0];
    double* c = a.value.data();
    double* rc = a.rate.data();
    const bool removed = formulationRemoved(st, t);

    if (removed) {
        if (st.formulation == 1 || st.formulation == 2) {
            for (int i = 1; i <= n + 1; ++i)
                st.matrix.rate[static_cast<std::size_t>(i)] = 0.0;
            if (st.dissolutionControl)
                for (int i = 1; i <= n + 1; ++i)
                    st.matrixTotal.rate[static_cast<std::size_t>(i)] = 0.0;
        } else if (st.formulation == 3) {
            st.matrix.rate[1] = 0.0;
        }
        // The free surface uses nodes 3 and 1, not the mirror-node form.
        double r = (c[3] - c[1]) * st.layer1DiffRatio[0] / (st.h1 * st.h1);
        if (st.iontophoresis)
            r -= (c[2] - c[1]) * st.driftVelocity / st.h1;
        if (st.oneLayer && st.metabolism) {
            const double f = std::exp(-st.enzymeDecay * c[0]);
            r -= f * st.enzymeRateAB[1] * c[1]
                 / ((1.0 + st.inhibitionOnConst) + st.kmScaleAB * (1.0 + st.inhibitionOnConc) * c[1]);
        }
        if (st.binding)
            r /= bindingFactor(st.layerBinding[0][0], c[1]);
        rc[1] = r;
        return;
    }

    const double kds = st.in.matrixPartition;
    // The surface node stays in partition equilibrium with the formulation; as at the
    // interface of two layers, it is held there rather than integrated apart.
    if (st.formulation >= 1)
        c[1] = st.matrix.value[1] / kds;
    switch (st.formulation) {
    case 0:
        if (st.in.surfaceConcVaries == 1)
            st.surfaceRatio = surfaceRatioAt(st.in, t, st.surfaceRatio);
        else
            st.surfaceRatio = 1.0;
        c[1] = st.surfaceRatio;
        rc[1] = 0.0;
        break;
    case 1:
        setMatrixRates(st, st.hm, c);
        rc[1] = st.matrix.rate[1] / kds;
        break;
    case 2:
        if (st.dissolutionControl) {
            setMatrixRates(st, st.hm, c);
            addDissolution(st);
        } else {
            if (st.lm / st.l > st.frontPosition)
                st.matrix.value[static_cast<std::size_t>(n + 1)] = st.in.solubility / st.cs;
            setMatrixRates(st, st.frontMesh, c);
        }
        rc[1] = st.matrix.rate[1] / kds;
        break;
    case 3:
        st.matrix.rate[1] = -surfaceOutflow(st, c) * st.applicationArea * st.l / st.in.vehicleVolume;
        rc[1] = st.matrix.rate[1] / kds;
        break;
    default:
        break;
    }
}

// Interior nodes of layer 1 (stratum corneum, or the whole skin of a one-layer model).
void setLayer1Interior(SimulationState& st, int species)
{
    const int n = st.n;
    Field& f = st.layer1[static_cast<std::size_t>(species)];
    const double* c = f.value.data();
    double* r = f.rate.data();
    const double d1 = st.layer1DiffRatio[static_cast<std::size_t>(species)];
    setDiffusion(c, r, n, d1, 1.0 / (st.h1 * st.h1));
    if (st.driftVelocity != 0.0)
        addUpwind(c, r, n, d1 * st.driftVelocity, st.h1, -1);
    if (st.activePecletSc != 0.0)
        addUpwind(c, r, n, st.activePecletSc, st.h1, -1);
}

void setLayer2Interior(SimulationState& st, int species)
{
    const int n = st.n;
    Field& f = st.layer2[static_cast<std::size_t>(species)];
    const double* g = f.value.data();
    double* r = f.rate.data();
    setDiffusion(g, r, n, st.layer2DiffRatio[static_cast<std::size_t>(species)], 1.0 / (st.h2 * st.h2));
    if (st.activePecletVs != 0.0)
        addUpwind(g, r, n, st.activePecletVs, st.h2, +1);
}

void addUptake(SimulationState& st, std::array<Field, 3>& layer, int speciesCount)
{
    const int k = st.uptakeNode;
    if (k < 2 || k > st.n)
        return;
    for (int s = 0; s < speciesCount; ++s) {
        Field& f = layer[static_cast<std::size_t>(s)];
        f.rate[static_cast<std::size_t>(k)] += -st.uptakeRate * f.value[static_cast<std::size_t>(k)];
    }
}

// Mean of the node values over [a, b] (a < b), the matrix read as cells around its nodes
// (half cells at both ends), linear within each cell with its node value as mean and beyond
// the old front at the solubility. `front` and `h` are the old front and node spacing.
class MatrixCells {
public:
    MatrixCells(const std::vector<double>& m, int n, double front, double solubility)
        : m_m(m), m_n(n), m_front(front), m_h(front / n), m_solubility(solubility),
          m_slope(static_cast<std::size_t>(n + 2), 0.0), m_before(static_cast<std::size_t>(n + 3), 0.0)
    {
        // Limited slopes keep every cell within its neighbours: no new extremes.
        for (int i = 2; i <= n; ++i) {
            const double left = m[static_cast<std::size_t>(i)] - m[static_cast<std::size_t>(i - 1)];
            const double right = m[static_cast<std::size_t>(i + 1)] - m[static_cast<std::size_t>(i)];
            if (left * right > 0.0)
                m_slope[static_cast<std::size_t>(i)] = (std::fabs(left) < std::fabs(right) ? left : right) / m_h;
        }
        for (int i = 1; i <= n + 1; ++i)
            m_before[static_cast<std::size_t>(i + 1)] =
                m_before[static_cast<std::size_t>(i)] + (right(i) - left(i)) * m[static_cast<std::size_t>(i)];
    }

    double mean(double a, double b) const { return (integral(b) - integral(a)) / (b - a); }

private:
    double left(int i) const { return i == 1 ? 0.0 : (i - 1.5) * m_h; }
    double right(int i) const { return i == m_n + 1 ? m_front : (i - 0.5) * m_h; }

    // Drug from the surface to x.
    double integral(double x) const
    {
        if (x >= m_front)
            return m_before[static_cast<std::size_t>(m_n + 2)] + m_solubility * (x - m_front);
        const int i = std::clamp(static_cast<int>(std::floor(x / m_h + 0.5)) + 1, 1, m_n + 1);
        const std::size_t u = static_cast<std::size_t>(i);
        const double centre = (left(i) + right(i)) / 2.0;
        const double from = left(i) - centre;
        const double to = x - centre;
        return m_before[u] + m_m[u] * (x - left(i)) + m_slope[u] / 2.0 * (to * to - from * from);
    }

    const std::vector<double>& m_m;
    int m_n;
    double m_front, m_h, m_solubility;
    std::vector<double> m_slope;   // per unit ξ
    std::vector<double> m_before;  // drug in the cells before node i
};

}  // namespace

double bindingFactor(const LayerBinding& b, double c)
{
    if (b.scheme == 0) {
        const double q = b.q * c + 1.0;
        return 1.0 + b.p / (q * q);
    }
    if (!b.carriesTotal())
        return 1.0;
    if (c > 0.0)
        return 1.0 + b.k * b.n * std::pow(c, b.n - 1.0);
    return b.n == 1.0 ? 1.0 + b.k : 1.0;
}

double largestDrift(const SimulationState& st)
{
    double drift = std::fabs(st.driftFull);
    // A declining potential starts above its full drift where the skin's time scale L²/Dsc
    // is longer than the offset of its clock.
    if (st.in.potentialMode == 1)
        drift *= std::max(1.0, std::pow(kDeclineStartSeconds * st.dsc / (st.l * st.l), kDeclineExponent));
    return drift;
}

double LayerBinding::freeOf(double sum, double guess) const
{
    if (!(sum > 0.0))
        return sum;
    if (n == 1.0)
        return sum / (1.0 + k);
    // The free concentration c lies below both sum and (sum/K)^(1/n). For n > 1 the total over
    // K is convex in c; for n < 1 the total is convex in w = c^n, where c = w^(1/n).
    if (n > 1.0)
        return convexRoot(n, 1.0 / k, sum / k, std::min(sum, std::pow(sum / k, 1.0 / n)), guess).first;
    const double w = guess > 0.0 ? std::pow(guess, n) : 0.0;
    return convexRoot(1.0 / n, k, sum, std::min(sum / k, std::pow(sum, n)), w).second;
}

void carryMatrixToFront(SimulationState& st, double oldFront)
{
    const double front = st.frontPosition;
    if (front == oldFront || !(oldFront > 0.0) || !(front > 0.0))
        return;
    const int n = st.n;
    std::vector<double>& m = st.matrix.value;
    std::vector<double> carried(m.size(), 0.0);
    {
        const MatrixCells cells(m, n, oldFront, st.in.solubility / st.cs);
        const double h = front / n;
        for (int i = 1; i <= n + 1; ++i) {
            const double a = i == 1 ? 0.0 : (i - 1.5) * h;
            const double b = i == n + 1 ? front : (i - 0.5) * h;
            carried[static_cast<std::size_t>(i)] = cells.mean(a, b);
        }
    }
    for (int i = 2; i <= n + 1; ++i)
        m[static_cast<std::size_t>(i)] = carried[static_cast<std::size_t>(i)];
    // The surface node keeps its skin half interval: matrix and skin share it anew.
    double& skin = st.layer1[0].value[1];
    const double held = front / n / 2.0 * carried[1] + st.h1 / 2.0 * skin;
    m[1] = held / surfaceCapacity(st, front / n);
    skin = m[1] / st.in.matrixPartition;
}

void settleMatrixSurface(SimulationState& st, double hf)
{
    // At the start the surface node holds the matrix's half interval alone.
    double& m1 = st.matrix.value[1];
    m1 = hf / 2.0 * m1 / surfaceCapacity(st, hf);
    st.layer1[0].value[1] = m1 / st.in.matrixPartition;
}

double surfaceRatioAt(const SimulationInput& in, double hours, double previous)
{
    const int count = static_cast<int>(in.surfaceConcRatio.size()) - 1;
    if (count == 0)
        return 1.0;
    const double step = in.surfaceConcStep;
    const double tm = 60.0 * hours;
    if (!(step > 0.0) || tm < 0.0)
        return previous;
    // The first k with (k−1)·step <= tm < k·step; the estimate is corrected at the edges so
    // that the comparison decides exactly as written.
    double k = std::floor(tm / step) + 1.0;
    if (k > 1.0 && (k - 1.0) * step > tm)
        k -= 1.0;
    else if (!(tm < k * step))
        k += 1.0;
    if (k >= 1.0 && k <= count)
        return in.surfaceConcRatio[static_cast<std::size_t>(k) - 1];
    return k > count ? in.surfaceConcRatio[static_cast<std::size_t>(count) - 1] : previous;
}

void evaluateSkinDerivatives(SimulationState& st)
{
    const int n = st.n;
    const int species = st.speciesCount;
    const std::size_t top = static_cast<std::size_t>(n + 1);

    // 1. Held boundary nodes.
    for (int s = 0; s < 3; ++s) {
        Field& l1 = st.layer1[static_cast<std::size_t>(s)];
        if (st.oneLayer) {
            l1.value[top] = 0.0;
            l1.rate[top] = 0.0;
        } else {
            Field& l2 = st.layer2[static_cast<std::size_t>(s)];
            l2.value[1] = 0.0;
            l2.rate[1] = 0.0;
        }
        if (s > 0)
            l1.value[1] = 0.0;
    }
    if (st.formulation >= 1)
        st.matrix.rate[top] = 0.0;

    // 2. Time.
    st.frontVelocity = 0.0;
    const double tau = st.layer1[0].value[0];
    const double t = tau * st.tauToHours;
    st.hoursNow = t;

    if (st.iontophoresis)
        updateIontophoresis(st, t);

    // 3. Formulation and skin surface.
    setSurfaceAndFormulation(st, t);

    // 6. Interior nodes.
    const double decay = st.metabolism && st.enzymeDecay != 0.0 ? std::exp(-st.enzymeDecay * tau) : 1.0;
    for (int s = 0; s < species; ++s)
        setLayer1Interior(st, s);
    if (!st.oneLayer)
        for (int s = 0; s < species; ++s)
            setLayer2Interior(st, s);
    std::array<Field, 3>& bodyLayer = st.oneLayer ? st.layer1 : st.layer2;
    if (st.metabolism)
        addMetabolism(st, bodyLayer, decay, st.oneLayer);
    if (st.clearance)
        addUptake(st, bodyLayer, species);
    if (st.binding) {
        for (int s = 0; s < species; ++s) {
            const std::size_t si = static_cast<std::size_t>(s);
            applyBinding(st.layerBinding[si][0], st.layer1[si].value.data(), st.layer1[si].rate.data(), 2, n);
            if (!st.oneLayer)
                applyBinding(st.layerBinding[si][1], st.layer2[si].value.data(), st.layer2[si].rate.data(), 2, n);
        }
    }

    // 7. Interface of a two-layer model.
    if (!st.oneLayer) {
        for (int s = 0; s < species; ++s) {
            const std::size_t si = static_cast<std::size_t>(s);
            const double* c = st.layer1[si].value.data();
            double* g = st.layer2[si].value.data();
            const double d1 = st.layer1DiffRatio[si];
            const double d2 = st.layer2DiffRatio[si];
            const double ksc = st.interfacePartition[si];
            // The two sides keep their partition ratio. Their rates keep it too, but integrated
            // apart the two values drift by rounding over a long run, and once the drug is
            // gone the drift alone is left, negative on one side.
            if (ksc != 0.0)
                g[n + 1] = c[n + 1] / ksc;
            double r = -d1 * (c[n + 1] - c[n]) / (st.h1 * st.h1) - (g[n + 1] - g[n]) * d2 / (st.h1 * st.h2);
            // Drift and convection carry node N into the interface, as they carry it into
            // the sink of a one-layer model; the drift does not act beyond it. The flow of the
            // viable skin carries the interface value on to its node N.
            if (st.iontophoresis)
                r += ((d1 * st.driftVelocity + st.activePecletSc) * c[n] - st.activePecletVs * g[n + 1]) / st.h1;
            st.layer1[si].rate[top] = r;
            st.layer2[si].rate[top] = (s > 0 && ksc == 0.0) ? 0.0 : r / ksc;
        }
    }

    // 8. Inner-boundary gradients.
    for (int s = 0; s < species; ++s) {
        const std::size_t si = static_cast<std::size_t>(s);
        if (st.oneLayer) {
            const double* c = st.layer1[si].value.data();
            const double d1 = st.layer1DiffRatio[si];
            double grad = d1 * (c[n] - c[n + 1]) / st.h1;
            if (st.iontophoresis)
                grad += (d1 * st.driftVelocity + st.activePecletSc) * c[n];
            st.innerGradient[si] = grad;
        } else {
            const double* g = st.layer2[si].value.data();
            double grad = st.layer2DiffRatio[si] * (g[2] - g[1]) / st.h2;
            if (st.iontophoresis)
                grad += st.activePecletVs * g[2];
            st.innerGradient[si] = grad;
        }
    }
}

}  // namespace pmsd
