// The simulation run in progress. The engine computes on the user-interface thread and lets the
// window system dispatch events meanwhile, so any handler can run nested inside a run. Every
// command that could change the case, its files, the settings or the window layout asks
// SimulationRunning() first and does nothing while it is true; the run's scope also disables
// the windows those commands live in, so only the progress window's Stop can be used.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

// True from the start of Calculation Start to its end.
bool SimulationRunning();

// Closing the main window during a run: stops the run as its Stop command does and has the
// main window closed again once the run has ended. False when no run is in progress.
bool StopRunBeforeClosing();

// @brief A run in progress for the lifetime of the object. Every visible window but the main
// window and `progress` is disabled, and of the main window its menus, toolbar and pages;
// they are enabled again when it ends, and a close of the main window asked for meanwhile is
// then carried out. Scopes do not nest: a second one while another lives marks nothing.
class SimulationRunScope {
public:
    // `stop` is what the progress window's Stop does.
    SimulationRunScope(QWidget* progress, std::function<void()> stop);
    ~SimulationRunScope();
    SimulationRunScope(const SimulationRunScope&) = delete;
    SimulationRunScope& operator=(const SimulationRunScope&) = delete;

    // True when this scope marks the run (false for a nested one).
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    QList<QPointer<QWidget>> m_disabled;
};
