#include "runclock.h"

#include <cmath>

namespace pmsd {

GridPlace placeOnGrid(double applyHours, double intervalSeconds)
{
    const double position = applyHours * 3600.0 / intervalSeconds;
    const double nearest = std::round(position);
    if (std::fabs(position - nearest) <= 1e-9)
        return {nearest, 0.0};
    const double index = std::floor(position);
    return {index, (position - index) * intervalSeconds};
}

ApplicationClock::ApplicationClock(double intervalSeconds, const SimulationState& st, std::int64_t intervalsDone,
                                   double lateSeconds)
    : m_intervalSeconds(intervalSeconds), m_lateSeconds(lateSeconds), m_dsc(st.dsc), m_lSquared(st.l * st.l),
      m_intervals(intervalsDone)
{
    m_tau = startOfInterval() * st.dsc / m_lSquared;
}

void ApplicationClock::setSubSteps(int count, double stepSeconds)
{
    m_count = count;
    m_stepSeconds = stepSeconds;
    m_stepTau = stepSeconds * m_dsc / m_lSquared;
}

}  // namespace pmsd
