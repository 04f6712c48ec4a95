// Acting while Calculation Start runs, from inside the engine's progress report, so that no
// timing decides what a test does during a run.
#pragma once

#include "frmCPGRS.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>

#include <algorithm>
#include <functional>
#include <utility>

// Runs `action` with the progress window whenever the percentage it shows changes, inside the
// engine's progress report.
class DuringRun : public QObject {
public:
    explicit DuringRun(std::function<void(frmCPGRS&, int)> action) : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~DuringRun() override { qApp->removeEventFilter(this); }
    int Highest() const { return m_highest; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<frmCPGRS*>(watched);
        if (window != nullptr && event->type() == QEvent::Show) {
            connect(window->prbC, &QProgressBar::valueChanged, this, [this, window](int percent) {
                m_highest = std::max(m_highest, percent);
                m_action(*window, percent);
            });
        }
        return false;
    }

private:
    std::function<void(frmCPGRS&, int)> m_action;
    int m_highest = -1;
};
