/*
 * Starts an application clock at the skin time of the intervals already done, and sets each
 * interval's sub-steps.
 */
#include "runclock.h"

namespace pmsd {

ApplicationClock::ApplicationClock(double intervalSeconds, const SimulationState& st, std::int64_t intervalsDone)
    : m_intervalSeconds(intervalSeconds), m_dsc(st.dsc), m_lSquared(st.l * st.l), m_intervals(intervalsDone),
      m_tau(static_cast<double>(intervalsDone) * intervalSeconds * st.dsc / m_lSquared)
{
}

void ApplicationClock::setSubSteps(int count, double stepSeconds)
{
    m_count = count;
    m_stepSeconds = stepSeconds;
    // Scales the step to skin time by Dsc/L², as the constructor scales τ.
    m_stepTau = stepSeconds * m_dsc / m_lSquared;
}

}  // namespace pmsd
