#include "simulation.h"

#include "body.h"
#include "hooks.h"
#include "runclock.h"
#include "simoutput.h"
#include "simsetup.h"
#include "simstate.h"
#include "skin.h"
#include "stepbound.h"
#include "stopword.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace pmsd {
namespace {

// The program keeps the last output index in a 16-bit integer.
constexpr double kMaxLastTimeIndex = 32767;
// Seven profiles of doubles over every node and output time: at most about 2 GB.
constexpr double kMaxProfileValues = 4.0e7;
// Output intervals an application counts towards its rows: beyond the last output time, whatever
// the offset of its dose, so that no sum of the two overflows.
constexpr std::int64_t kMaxRecordIndex = 1 << 30;

int32_t ignoreProgress(int32_t) { return 0; }

int32_t ignoreTimeStep(double) { return 0; }

// The shortest step a run may take: the 6 s step halved as often as a run may restart.
constexpr double kShortestStep = 6.0 / (1 << kMaxRestarts);

constexpr const char* kDrugName[] = {"drug A", "drug B", "drug C"};

const char* layerName(const SimulationState& st, int layer)
{
    if (layer == 1)
        return "the viable skin";
    return st.oneLayer ? "the skin" : "the stratum corneum";
}

// The part of the equations a step bound names, for the user: the body's parts by their rates.
std::string placeName(const SimulationState& st, BoundPlace place)
{
    const std::string drug = kDrugName[place.species];
    switch (place.part) {
    case kFormulationPart:
        return "the drug dissolved in the formulation";
    case kSecondPart:
        return "the rate constants K12 and K21 of " + drug;
    case kCentralPart:
        return "the rate constants K10, K12 and K13 of " + drug;
    case kThirdPart:
        return "the rate constants K13 and K31 of " + drug;
    case kEffectPart:
        return st.in.pkPdModel == 1 ? "the rate constant Ke0 of the effect compartment"
                                    : "the rate constant Kout of the response";
    default:
        return drug + " in " + layerName(st, place.part);
    }
}

// A state vector that every stage advances with stepTau, named for the user.
struct SkinField {
    Field* field;
    std::string name;
    // Freundlich binding whose total the stages carry on the interior nodes, or null.
    const LayerBinding* carried = nullptr;
};

// The fields that every stage advances with stepTau, in stage order.
std::vector<SkinField> skinFields(SimulationState& st)
{
    std::vector<SkinField> fields;
    if (st.formulation >= 1)
        fields.push_back({&st.matrix, "the drug dissolved in the formulation"});
    if (st.dissolutionControl)
        fields.push_back({&st.matrixTotal, "the drug undissolved in the formulation"});
    const auto add = [&](int species, int l) {
        const std::size_t s = static_cast<std::size_t>(species);
        const LayerBinding& b = st.layerBinding[s][static_cast<std::size_t>(l)];
        Field& f = l == 0 ? st.layer1[s] : st.layer2[s];
        fields.push_back({&f, placeName(st, {species, l}), st.binding && b.carriesTotal() ? &b : nullptr});
    };
    add(0, 0);
    if (!st.oneLayer)
        add(0, 1);
    if (st.metabolism) {
        add(1, 0);
        if (st.drugCActive)
            add(2, 0);
        if (!st.oneLayer) {
            add(1, 1);
            if (st.drugCActive)
                add(2, 1);
        }
    }
    return fields;
}

// Stage j on elements first..last of `value`.
void gillStage(double* __restrict value, double* __restrict carry, const double* __restrict rate, std::size_t first,
               std::size_t last, int j, double step)
{
    const double a = kGillA[j];
    const double b = kGillB[j];
    const double c = kGillC[j];
    for (std::size_t i = first; i <= last; ++i) {
        const double k = step * rate[i];
        const double r = a * k - b * carry[i];
        value[i] += r;
        carry[i] += 3.0 * r - c * k;
    }
}

// Stage j on the nodes 1..N+1 of a field. The loops start at element 0, whose rate and carry
// stay 0 so that it keeps its value: the nodes then start on the arrays' alignment.
void gillStage(const SkinField& f, int n, int j, double step)
{
    Field& field = *f.field;
    double* value = field.value.data();
    double* carry = field.carry.data();
    const double* rate = field.rate.data();
    const std::size_t top = static_cast<std::size_t>(n + 1);
    if (!f.carried) {
        gillStage(value, carry, rate, 0, top, j, step);
        return;
    }
    // The rates of the interior nodes are those of the total; the free concentration follows.
    double* total = field.total.data();
    gillStage(value, carry, rate, 0, 1, j, step);
    gillStage(total, carry, rate, 2, top - 1, j, step);
    gillStage(value, carry, rate, top, top, j, step);
    for (std::size_t i = 2; i < top; ++i)
        value[i] = f.carried->freeOf(total[i], value[i]);
}

// The lowest of values[first..last]. A value that is not a number is passed over.
double lowestValue(const std::vector<double>& values, std::size_t first, std::size_t last)
{
    const double* v = values.data();
    double lowest = v[first];
    for (std::size_t i = first + 1; i <= last; ++i)
        lowest = v[i] < lowest ? v[i] : lowest;
    return lowest;
}

bool valuesFinite(const std::vector<double>& values, std::size_t first, std::size_t last)
{
    return std::all_of(values.begin() + static_cast<std::ptrdiff_t>(first),
                       values.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                       [](double v) { return std::isfinite(v); });
}

enum class PassResult { Done, Stopped, Restart, Failed };

/// @brief One pass over every application (the run), restarted from scratch with a smaller
/// step when a sub-step leaves a concentration negative or a value that is not finite.
class Run {
public:
    Run(SimulationState& st, SimulationOutput& out, RunStatistics& stats) : m_st(st), m_out(out), m_stats(stats) {}

    PassResult pass(int& lastPercent);

private:
    bool fitStep();
    void fitPartInterval(double seconds);
    double largestStepTau() const;
    bool shortenToBound(bool& shortened);
    void updateFront();
    void record(int application, const GridPlace& place, int recordIndex);
    PassResult application(int k, double progressDone, int& lastPercent);
    std::string unsoundState(bool everything) const;
    PassResult fail(std::string why);

    SimulationState& m_st;
    SimulationOutput& m_out;
    RunStatistics& m_stats;
    std::vector<SkinField> m_fields;
    // The state or the time of this run can tighten the stability bound beyond the step: every
    // sub-step looks at it.
    bool m_watchBound = false;
    BoundPlace m_boundPlace;  // where the bound last asked for a shorter step
    // Concentrations may fall this far below 0 by rounding alone, without any instability:
    // a millionth of a millionth of the largest concentration the application starts with.
    double m_negativeFloor = 0;
    std::int64_t m_valuesPerStage = 0;
    int m_subStepCount = 1;
    double m_stepSeconds = 0;
    double m_stepTau = 0;
    double m_progressTotal = 0;
};

std::string stepTooSmall(const SimulationState& st)
{
    char text[160];
    std::snprintf(text, sizeof text, "The time step of %.4g s is too small for the output interval of %.4g s.",
                  st.nominalStep, st.in.outputInterval);
    return text;
}

// Sub-steps of the output interval for the nominal step; 0 when they are too many to count.
int subStepsPerInterval(const SimulationState& st, double nominalStep)
{
    const double quotient = st.in.outputInterval / nominalStep;
    if (!(quotient < static_cast<double>(std::numeric_limits<int>::max())))
        return 0;
    // A step longer than the output interval is cut to the interval rather than dividing by 0.
    return std::max(1, static_cast<int>(quotient));
}

// Fits the sub-step to the output interval; false when the step is too small to count.
bool Run::fitStep()
{
    m_subStepCount = subStepsPerInterval(m_st, m_st.nominalStep);
    if (m_subStepCount == 0)
        return false;
    m_stepSeconds = m_st.in.outputInterval / m_subStepCount;
    m_stepTau = m_stepSeconds * m_st.dsc / (m_st.l * m_st.l);
    return m_stepTau > 0.0 && std::isfinite(m_stepTau);
}

// Fits the sub-steps to the part of an output interval that an application runs when it starts
// between two output times: as many as keep them no longer than those of a whole interval.
void Run::fitPartInterval(double seconds)
{
    const double count = std::clamp(std::ceil(seconds / m_stepSeconds), 1.0, static_cast<double>(m_subStepCount));
    m_subStepCount = static_cast<int>(count);
    m_stepSeconds = seconds / m_subStepCount;
    m_stepTau = m_stepSeconds * m_st.dsc / (m_st.l * m_st.l);
}

// The longest sub-step (in τ) of this pass: the front of a dispersed matrix lets its step grow
// up to 6 s, or up to the step a restart halved to.
double Run::largestStepTau() const
{
    if (!m_st.movingFront)
        return m_stepTau;
    const double nominal = m_st.restartLimit > 0.0 ? std::min(6.0, m_st.restartLimit) : 6.0;
    const int count = subStepsPerInterval(m_st, nominal);
    return count == 0 ? m_stepTau : m_st.in.outputInterval / count * m_st.dsc / (m_st.l * m_st.l);
}

// The longest step in seconds, to about six digits, that the current state and time allow,
// below `unstable` seconds, a step they do not allow; `place` names the part of the equations
// that sets it. The bound is found by halving to a step it allows, then by bisection.
double longestStableStep(const SimulationState& st, double unstable, BoundPlace& place)
{
    const double tauPerSecond = st.dsc / (st.l * st.l);
    double hi = unstable;
    double lo = unstable / 2.0;
    while (lo > 0.0 && !stepIsStable(st, lo * tauPerSecond, BoundReach::Now, &place)) {
        hi = lo;
        lo /= 2.0;
    }
    for (int i = 0; i < 20; ++i) {
        const double middle = (lo + hi) / 2.0;
        (stepIsStable(st, middle * tauPerSecond, BoundReach::Now, &place) ? lo : hi) = middle;
    }
    return hi;
}

// Halves the step until the current state and time keep every mode of the skin and the
// formulation stable; `shortened` tells whether it had to. False, with the cause, when the
// step would have to fall below the shortest step.
bool Run::shortenToBound(bool& shortened)
{
    SimulationState& st = m_st;
    shortened = false;
    while (!stepIsStable(st, m_stepTau, BoundReach::Now, &m_boundPlace)) {
        shortened = true;
        st.nominalStep /= 2.0;
        // The front of a dispersed matrix sets its step anew every sub-step: it keeps below this.
        st.restartLimit = st.nominalStep;
        if (st.nominalStep < kShortestStep) {
            const double needed = longestStableStep(st, m_stepSeconds, m_boundPlace);
            char text[320];
            std::snprintf(text, sizeof text,
                          "No time step was found that the calculation can take: for %s the time step would have to be "
                          "below %.4g s, shorter than the shortest time step of %.4g s that the calculation takes.",
                          placeName(st, m_boundPlace).c_str(), needed, kShortestStep);
            fail(text);
            return false;
        }
        if (!fitStep()) {
            fail(stepTooSmall(st));
            return false;
        }
    }
    return true;
}

// A restart must really halve the step, also where the front sets it: otherwise the same
// unstable step comes back with every restart.
void limitToRestart(SimulationState& st)
{
    if (st.restartLimit > 0.0)
        st.nominalStep = std::min(st.nominalStep, st.restartLimit);
}

void Run::updateFront()
{
    SimulationState& st = m_st;
    const int n = st.n;
    const double full = st.lm / st.l;
    const double before = st.frontPosition;
    st.frontVelocity = 0.0;
    if (st.hoursNow < st.applicationDuration + st.nominalStep / 3600.0 && st.dissolvedDepth < full) {
        const std::vector<double>& m = st.matrix.value;
        st.frontVelocity = (m[static_cast<std::size_t>(n + 1)] - m[static_cast<std::size_t>(n)]) * st.matrixDiffRatio
                           / st.frontMesh / ((st.loadingConc - st.in.solubility) / st.cs);
        for (int j = 0; j < 4; ++j)
            updateGillStage(st.frontVelocity, st.dissolvedDepth, st.frontCarry, kGillA[j], kGillB[j], kGillC[j],
                            m_stepTau);
    }
    st.dissolvedDepth = std::min(st.dissolvedDepth, full);
    st.frontPosition = std::min(std::max(st.frontStart, st.dissolvedDepth), full);
    carryMatrixToFront(st, before);
    st.frontMesh = st.frontPosition / n;
    const double edge = st.frontMesh * st.l;
    st.nominalStep = edge * edge / (2.0 * st.in.matrixDiffusivity);
    if (st.nominalStep > 6.0)
        st.nominalStep = 6.0;
    if (st.nominalStep > st.restartStep && st.restartStep != 0.0)
        st.nominalStep = st.restartStep / 2.0;
    limitToRestart(st);
}

// What the last sub-step left that the step cannot be trusted with, named for the user, or
// an empty text. Every sub-step looks for a concentration below the rounding floor, where an
// unstable step shows first. Values that are not finite come only after that or from a fault
// of the case, so they are looked for when `everything` is asked, once per output interval.
std::string Run::unsoundState(bool everything) const
{
    const SimulationState& st = m_st;
    const std::size_t top = static_cast<std::size_t>(st.n + 1);
    for (const SkinField& f : m_fields)
        if (lowestValue(f.field->value, 1, top) < m_negativeFloor)
            return f.name + " became negative";
    if (!everything)
        return {};
    for (const SkinField& f : m_fields)
        if (!valuesFinite(f.field->value, 1, top))
            return f.name + " is no longer a finite number";
    for (int s = 0; s < st.speciesCount; ++s) {
        const std::size_t u = static_cast<std::size_t>(s);
        if (!std::isfinite(st.central[u].value) || !std::isfinite(st.second[u].value)
            || !std::isfinite(st.third[u].value))
            return std::string(kDrugName[s]) + " in the body is no longer a finite number";
    }
    if (!std::isfinite(st.effect.value))
        return "the effect is no longer a finite number";
    if (!std::isfinite(st.frontPosition) || !std::isfinite(st.dissolvedDepth))
        return "the dissolution front is no longer a finite number";
    return {};
}

PassResult Run::fail(std::string why)
{
    m_stats.failure = std::move(why);
    return PassResult::Failed;
}

void Run::record(int application, const GridPlace& place, int recordIndex)
{
    SimulationState& st = m_st;
    SimulationOutput& out = m_out;
    const double row = std::clamp(place.index, -1.0e9, 1.0e9) + recordIndex;
    // Output times before 0, of a dose applied earlier, and after the last are not kept.
    if (row < 0 || row > out.count - 1)
        return;
    const int j = static_cast<int>(row);
    const std::size_t u = static_cast<std::size_t>(j);
    if (application == 0) {
        // The depth profiles are those of the first application, at the output time of the
        // record also where it starts before or after 0. Started at 0, it times the output
        // by its skin time, which follows the output times to rounding; started elsewhere, the
        // output keeps the output times, which a difference of two times would round near 0.
        if (st.in.doses[0].applyTime == 0.0)
            out.timePoints[u] = st.hoursNow;
        raiseMaximum(out.maxTime, out.timePoints[u]);
        recordProfiles(st, j, out);
    }
    for (int d = 0; d < 3; ++d) {
        const std::size_t du = static_cast<std::size_t>(d);
        out.amount[du][u] += st.permeatedSum[du] * st.cs * st.l;
        out.bloodConc[du][u] += st.central[du].value;
        raiseMaximum(out.maxAmount[du], out.amount[du][u]);
        raiseMaximum(out.maxBlood[du], out.bloodConc[du][u]);
        if (out.bloodConc[du][u] > out.cmax[du]) {
            out.cmax[du] = out.bloodConc[du][u];
            out.tmax[du] = out.timePoints[u];
        }
    }
    if (st.pharmacodynamics) {
        const SimulationInput& in = st.in;
        if (in.pkPdModel == 2) {
            // Each application's response deviates from the baseline E0; the deviations add.
            out.effectDeviation[u] += st.effect.value - in.e0;
            out.effectSiteConc[u] = in.e0 + out.effectDeviation[u];
            out.effectValues[u] = out.effectSiteConc[u];
        } else {
            out.effectSiteConc[u] += st.effect.value;
            double c = 0.0;
            if (in.pkPdModel == 1)
                c = out.effectSiteConc[u];
            else if (in.effectiveDrug >= 0 && in.effectiveDrug <= 2)
                c = out.bloodConc[static_cast<std::size_t>(in.effectiveDrug)][u];
            out.effectValues[u] = effectFromConcentration(in, c);
        }
    }
    // Without pharmacodynamics both stay 0, and their maxima follow them all the same.
    raiseMaximum(out.maxEffectSite, out.effectSiteConc[u]);
    raiseMaximum(out.maxEffect, out.effectValues[u]);
}

PassResult Run::application(int k, double progressDone, int& lastPercent)
{
    SimulationState& st = m_st;
    const SimulationInput& in = st.in;
    const Dose& dose = in.doses[static_cast<std::size_t>(k)];
    const double period = in.periodLength[static_cast<std::size_t>(k)];
    const int n = st.n;
    const std::size_t top = static_cast<std::size_t>(n + 1);

    applyInitialState(st);
    if (st.movingFront) {
        // A loading at or below the solubility has nothing undissolved: the front starts at
        // the back of the matrix instead of dividing by a zero excess.
        const bool undissolved = st.loadingConc > in.solubility;
        st.frontPosition = undissolved ? 0.01 * st.lm / st.l : st.lm / st.l;
        st.frontStart = st.frontPosition;
        st.dissolvedDepth = undissolved ? 0.0 : st.frontPosition;
        st.frontMesh = st.frontPosition / n;
        st.frontVelocity = 0.0;
        st.frontCarry = 0.0;
        const double edge = st.frontMesh * st.l;
        st.nominalStep = edge * edge / (2.0 * in.matrixDiffusivity);
        limitToRestart(st);
    } else if (st.dissolutionControl) {
        st.frontPosition = st.lm / st.l;
        st.frontMesh = st.hm;
    }
    // Whole output intervals, whatever part of one the previous application ended in.
    if (!fitStep())
        return fail(stepTooSmall(st));
    if (st.formulation == 1 || st.formulation == 2)
        settleMatrixSurface(st, st.formulation == 2 ? st.frontMesh : st.hm);
    st.applicationDuration = dose.removeTime - dose.applyTime;
    st.applicationArea = dose.size;
    // A dose applied between two output times runs the rest of that interval first, so that
    // its records fall on the output times and its last on the last.
    const GridPlace place = placeOnGrid(dose.applyTime, in.outputInterval);

    const int effectDrug = in.effectiveDrug + 1;
    evaluateSystemicRates(st, st.speciesCount, effectDrug);
    evaluateSkinDerivatives(st);
    if (!(period >= 0.0))
        return PassResult::Done;

    // Before the first sub-step of an application its step can still be shortened in place.
    // The watch is then decided again for the step settled on: a step within the bound of
    // every state and time of the run needs no watch, and only binding or a current can
    // tighten the bound beyond it.
    bool shortened = false;
    if (m_watchBound) {
        if (!shortenToBound(shortened))
            return PassResult::Failed;
        m_watchBound = !stepIsStable(st, largestStepTau(), BoundReach::Any);
    }

    double largest = 0.0;
    for (const SkinField& f : m_fields)
        for (std::size_t i = 1; i <= top; ++i)
            largest = std::max(largest, std::fabs(f.field->value[i]));
    m_negativeFloor = -1e-12 * largest;

    // Sub-steps to the end of the application's period: where that is an output time, the
    // sub-step that records it is the last.
    ApplicationClock clock(in.outputInterval, st, 0, place.lateSeconds);
    if (place.lateSeconds > 0.0)
        fitPartInterval(clock.intervalSeconds());
    clock.setSubSteps(m_subStepCount, m_stepSeconds);
    do {
        st.progressCallback(lastPercent);
        pumpMessages();
        if (engineStopFlag == 1)
            return PassResult::Stopped;
        if (st.movingFront)
            updateFront();

        for (int j = 0; j < 4; ++j) {
            const double a = kGillA[j], b = kGillB[j], c = kGillC[j];
            for (const SkinField& f : m_fields) {
                gillStage(f, n, j, m_stepTau);
                if (f.field == &st.matrix && st.formulation == 3 && st.matrix.value[1] < 0.0)
                    st.matrix.value[1] = 0.0;
            }
            st.layer1[0].value[0] = clock.enterStage(j);
            evaluateSkinDerivatives(st);
            for (int s = 0; s < st.speciesCount; ++s) {
                const std::size_t u = static_cast<std::size_t>(s);
                updateGillStage(st.central[u].rate, st.central[u].value, st.central[u].carry, a, b, c, m_stepSeconds);
                updateGillStage(st.second[u].rate, st.second[u].value, st.second[u].carry, a, b, c, m_stepSeconds);
                updateGillStage(st.third[u].rate, st.third[u].value, st.third[u].carry, a, b, c, m_stepSeconds);
            }
            if (st.pharmacodynamics)
                updateGillStage(st.effect.rate, st.effect.value, st.effect.carry, a, b, c, m_stepSeconds);
            evaluateSystemicRates(st, st.speciesCount, effectDrug);
        }
        ++m_stats.subSteps;
        m_stats.stateValueUpdates += m_valuesPerStage;
        for (int s = 0; s < st.speciesCount; ++s)
            st.permeatedSum[static_cast<std::size_t>(s)] += m_stepTau * st.innerGradient[static_cast<std::size_t>(s)];

        // A state or a time that tightens the bound beyond the step starts the run again with
        // the step that suits it: a step beyond the bound need not show in negative values,
        // where saturating binding keeps its oscillation positive.
        if (m_watchBound) {
            ++m_stats.watchedSubSteps;
            if (!shortenToBound(shortened))
                return PassResult::Failed;
            if (shortened) {
                char when[64];
                std::snprintf(when, sizeof when, " needed a shorter time step at %.4g h", st.hoursNow);
                m_stats.failure = placeName(st, m_boundPlace) + when;
                return PassResult::Restart;
            }
        }
        // Every state the run integrates is watched: a step that suits drug A may be too long
        // for a metabolite that diffuses faster or binds less.
        const std::string unsound = unsoundState(clock.lastOfInterval());
        if (!unsound.empty()) {
            char when[64];
            std::snprintf(when, sizeof when, " at %.4g h with a time step of %.4g s", st.hoursNow, m_stepSeconds);
            m_stats.failure = unsound + when;
            st.nominalStep /= 2.0;
            if (st.restartStep < st.nominalStep)
                st.restartStep = st.nominalStep;
            st.restartLimit = st.nominalStep;
            return PassResult::Restart;
        }
        if (st.dissolutionControl) {
            const double cs = in.solubility / st.cs;
            for (std::size_t i = 1; i <= top; ++i) {
                st.matrix.value[i] = std::min(st.matrix.value[i], cs);
                st.matrixTotal.value[i] = std::max(st.matrixTotal.value[i], cs);
            }
        }
        // The step in use, at the first sub-step of every output interval: shown from the
        // start of the run and after every restart, however few sub-steps an interval has.
        if (clock.firstOfInterval())
            st.timeStepCallback(st.nominalStep);
        if (clock.finishSubStep()) {
            const int recordIndex = static_cast<int>(std::min(clock.intervalsDone(), kMaxRecordIndex));
            record(k, place, recordIndex);
            if (st.movingFront || (place.lateSeconds > 0.0 && clock.intervalsDone() == 1)) {
                if (!fitStep())
                    return fail(stepTooSmall(st));
                clock.setSubSteps(m_subStepCount, m_stepSeconds);
            }
        }
        double p = m_progressTotal > 0.0 ? (progressDone + clock.hours()) / m_progressTotal * 100.0 : 100.0;
        p = std::clamp(p, 0.0, 100.0);
        lastPercent = static_cast<int>(p);
        st.progressCallback(lastPercent);
    } while (clock.hours() < period);
    return PassResult::Done;
}

PassResult Run::pass(int& lastPercent)
{
    SimulationState& st = m_st;
    const SimulationInput& in = st.in;
    const double last = std::trunc(in.calcLength * 3600.0 / in.outputInterval);
    if (!(last <= kMaxLastTimeIndex))
        return fail("The calculation has more output times than the program can keep.");
    if ((last + 1) * (st.n + 1) > kMaxProfileValues)
        return fail("The depth profiles of every output time and node would not fit in memory.");
    startOutput(st, static_cast<int>(last) + 1, m_out);
    if (!fitStep())
        return fail(stepTooSmall(st));
    m_progressTotal = 0.0;
    for (double period : in.periodLength)
        m_progressTotal += period;

    m_fields = skinFields(st);
    m_watchBound = !stepIsStable(st, largestStepTau(), BoundReach::Any);
    const std::int64_t skinValues = static_cast<std::int64_t>(m_fields.size()) * (st.n + 2);
    m_valuesPerStage = 4 * (skinValues + 3 * st.speciesCount + (st.pharmacodynamics ? 1 : 0));

    double progressDone = 0.0;
    for (int k = 0; k < static_cast<int>(in.doses.size()); ++k) {
        const PassResult result = application(k, progressDone, lastPercent);
        if (result != PassResult::Done)
            return result;
        progressDone += in.periodLength[static_cast<std::size_t>(k)];
    }
    return PassResult::Done;
}

RunOutcome simulate(const std::filesystem::path& workFolder, PmsdProgressCallback progressCallback,
                    PmsdTimeStepCallback timeStepCallback, RunStatistics& stats)
{
    const std::filesystem::path path = workFolder / "pmsdtemp.txt";
    SimulationState st;
    if (!readSimulationInput(path, st.in)) {
        stats.failure = "The working model file could not be read.";
        return RunOutcome::Failed;
    }
    if (!setUpSimulation(st, &stats.failure))
        return RunOutcome::Failed;
    st.progressCallback = progressCallback ? progressCallback : ignoreProgress;
    st.timeStepCallback = timeStepCallback ? timeStepCallback : ignoreTimeStep;
    st.nominalStep = 6.0;
    st.restartStep = 0.0;

    SimulationOutput out;
    int lastPercent = 0;
    PassResult result = PassResult::Restart;
    for (;;) {
        // A fresh state block and output for every pass; only the step carries over.
        SimulationState fresh = st;
        Run run(fresh, out, stats);
        result = run.pass(lastPercent);
        if (result != PassResult::Restart)
            break;
        st.nominalStep = fresh.nominalStep;
        st.restartStep = fresh.restartStep;
        st.restartLimit = fresh.restartLimit;
        if (++stats.restarts > kMaxRestarts) {
            char halved[96];
            std::snprintf(halved, sizeof halved, ", after the step was halved %d times.", kMaxRestarts);
            stats.failure = "No time step was found that the calculation can take: " + stats.failure + halved;
            return RunOutcome::Failed;
        }
    }
    if (result == PassResult::Failed)
        return RunOutcome::Failed;
    if (result == PassResult::Stopped || engineStopFlag != 0)
        return RunOutcome::Stopped;
    computeAuc(out);
    if (!outputIsFinite(out)) {
        stats.failure = "The results hold values that are not finite numbers.";
        return RunOutcome::Failed;
    }
    if (!appendResults(path, out)) {
        stats.failure = "The results could not be written to the working model file.";
        return RunOutcome::Failed;
    }
    return RunOutcome::Finished;
}

}  // namespace

RunOutcome runSimulation(const std::filesystem::path& workFolder, PmsdProgressCallback progressCallback,
                         PmsdTimeStepCallback timeStepCallback, RunStatistics* statistics)
{
    RunStatistics stats;
    const RunOutcome outcome = simulate(workFolder, progressCallback, timeStepCallback, stats);
    if (outcome != RunOutcome::Failed)
        stats.failure.clear();
    else if (stats.failure.empty())
        stats.failure = "The calculation failed.";
    if (statistics)
        *statistics = stats;
    return outcome;
}

}  // namespace pmsd
