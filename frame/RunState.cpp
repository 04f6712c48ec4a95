#include "RunState.h"

#include "MainForm.h"

#include <QApplication>
#include <QMenuBar>
#include <QMetaObject>

namespace {

struct RunState {
    bool running = false;
    bool closeAfterRun = false;
    std::function<void()> stop;
};

RunState& State()
{
    static RunState state;
    return state;
}

// Disables `widget` unless it is disabled already, noting it to be enabled again.
void DisableFor(QWidget* widget, QList<QPointer<QWidget>>& disabled)
{
    if (widget == nullptr || !widget->isEnabled())
        return;
    widget->setEnabled(false);
    disabled.append(widget);
}

}  // namespace

bool SimulationRunning() { return State().running; }

bool StopRunBeforeClosing()
{
    RunState& state = State();
    if (!state.running)
        return false;
    state.closeAfterRun = true;
    if (state.stop)
        state.stop();
    return true;
}

SimulationRunScope::SimulationRunScope(QWidget* progress, std::function<void()> stop)
{
    RunState& state = State();
    if (state.running)
        return;
    m_active = true;
    state.running = true;
    state.closeAfterRun = false;
    state.stop = std::move(stop);

    MainForm* form = MainWindow();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != form && window != progress && window->isVisible())
            DisableFor(window, m_disabled);
    }
    if (form != nullptr) {
        // The main window itself stays enabled, so that it can still be asked to close.
        DisableFor(form->centralWidget(), m_disabled);
        DisableFor(form->menuBar(), m_disabled);
    }
}

SimulationRunScope::~SimulationRunScope()
{
    if (!m_active)
        return;
    for (const QPointer<QWidget>& widget : m_disabled) {
        if (widget)
            widget->setEnabled(true);
    }
    RunState& state = State();
    const bool close = state.closeAfterRun;
    state = RunState{};
    // The close runs once the run's handler has returned to the event loop.
    if (close && MainWindow() != nullptr)
        QMetaObject::invokeMethod(MainWindow(), &QWidget::close, Qt::QueuedConnection);
}
