// The time of one application in a run: its sub-steps, output intervals and stage times.
#pragma once

#include "simstate.h"

#include <cstdint>

namespace pmsd {

/// @brief The time of one application of a run: the output intervals and sub-steps it has
/// counted, and the skin time at which its rates are taken.
///
/// The output times are recorded by the count, and the application ends by the time derived
/// from it, never by a sum: a run at a short step takes some 1e8 sub-steps, and the rounding of
/// as many additions runs ahead of the count, so that the application would end before its last
/// output time. The skin time of the rates is advanced by Gill's stages as every state is, and
/// follows the count within that rounding; derived from the count as well, it would only move
/// an event that falls exactly on the end of a sub-step (a current switched on, a formulation
/// taken off) to the other side of it.
class ApplicationClock {
public:
    /// A clock `intervalsDone` output intervals of `intervalSeconds` after the application
    /// started (0 at its start), in the skin time of `st`.
    ApplicationClock(double intervalSeconds, const SimulationState& st, std::int64_t intervalsDone = 0);

    /// Sub-steps of `stepSeconds`, `count` to an output interval, from the current sub-step on.
    /// Set at the start of an interval.
    void setSubSteps(int count, double stepSeconds);

    /// Advances to Gill's stage `j` (0..3) of the current sub-step and returns the skin time τ at
    /// which the rates after that stage are taken.
    double enterStage(int j)
    {
        updateGillStage(1.0, m_tau, m_carry, kGillA[j], kGillB[j], kGillC[j], m_stepTau);
        return m_tau;
    }

    /// Counts the current sub-step done; true when it completed an output interval.
    bool finishSubStep()
    {
        if (++m_subStep < m_count)
            return false;
        m_subStep = 0;
        ++m_intervals;
        return true;
    }

    /// Whether the current sub-step is the first or the last of its output interval.
    bool firstOfInterval() const { return m_subStep == 0; }
    bool lastOfInterval() const { return m_subStep + 1 == m_count; }

    /// Output intervals completed since the application started.
    std::int64_t intervalsDone() const { return m_intervals; }

    /// Hours since the application started, at the end of the sub-steps counted.
    double hours() const
    {
        return (static_cast<double>(m_intervals) * m_intervalSeconds + m_subStep * m_stepSeconds) / 3600.0;
    }

private:
    double m_intervalSeconds;
    double m_dsc, m_lSquared;
    std::int64_t m_intervals;
    int m_subStep = 0;  // sub-steps done in the current interval
    int m_count = 1;
    double m_stepSeconds = 0;
    double m_stepTau = 0;
    double m_tau = 0, m_carry = 0;  // the skin time of the rates and its Gill carry
};

}  // namespace pmsd
