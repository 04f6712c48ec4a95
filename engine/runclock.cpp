#include "runclock.h"

namespace pmsd {

ApplicationClock::ApplicationClock(double intervalSeconds, const SimulationState& st, std::int64_t intervalsDone)
    : m_intervalSeconds(intervalSeconds), m_dsc(st.dsc), m_lSquared(st.l * st.l), m_hoursPerTau(st.tauToHours),
      m_intervals(intervalsDone)
{
    m_tau = static_cast<double>(intervalsDone) * intervalSeconds * m_dsc / m_lSquared;
}

void ApplicationClock::setSubSteps(int count, double stepSeconds)
{
    m_count = count;
    m_stepTau = stepSeconds * m_dsc / m_lSquared;
}

double ApplicationClock::enterStage(int j)
{
    updateGillStage(1.0, m_tau, m_carry, kGillA[j], kGillB[j], kGillC[j], m_stepTau);
    return m_tau;
}

bool ApplicationClock::finishSubStep()
{
    if (++m_subStep < m_count)
        return false;
    m_subStep = 0;
    ++m_intervals;
    return true;
}

double ApplicationClock::hours() const { return m_tau * m_hoursPerTau; }

}  // namespace pmsd
