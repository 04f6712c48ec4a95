// The time of one application in a run: its sub-steps, output intervals and stage times.
#pragma once

#include "simstate.h"

#include <cstdint>

namespace pmsd {

/// @brief The time of one application of a run, in its sub-steps and output intervals.
class ApplicationClock {
public:
    /// A clock `intervalsDone` output intervals of `intervalSeconds` after the application
    /// started (0 at its start), in the skin time of `st`.
    ApplicationClock(double intervalSeconds, const SimulationState& st, std::int64_t intervalsDone = 0);

    /// Sub-steps of `stepSeconds`, `count` to an output interval, from the current sub-step on.
    /// Set at the start of an interval.
    void setSubSteps(int count, double stepSeconds);

    /// Moves to Gill's stage `j` (0..3) of the current sub-step and returns the skin time τ at
    /// which the rates after that stage are taken.
    double enterStage(int j);

    /// Counts the current sub-step done; true when it completed an output interval.
    bool finishSubStep();

    /// Whether the current sub-step is the first or the last of its output interval.
    bool firstOfInterval() const { return m_subStep == 0; }
    bool lastOfInterval() const { return m_subStep + 1 == m_count; }

    /// Output intervals completed since the application started.
    std::int64_t intervalsDone() const { return m_intervals; }

    /// Hours since the application started, at the end of the last sub-step counted.
    double hours() const;

private:
    double m_intervalSeconds;
    double m_dsc, m_lSquared;
    double m_hoursPerTau;
    std::int64_t m_intervals;
    int m_subStep = 0;  // sub-steps done in the current interval
    int m_count = 1;
    double m_stepTau = 0;
    double m_tau = 0;
    double m_carry = 0;
};

}  // namespace pmsd
