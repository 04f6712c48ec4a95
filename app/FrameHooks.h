// Services of the parameter, result, graph and data-analysis subsystems that the main window
// frame calls. Each is empty until its subsystem installs it; an empty hook does nothing.
#pragma once

#include <QtGlobal>
#include <functional>

struct FrameHooks {
    // Data page refresh of the fitted data types: previous tab and tab by reference, as the data
    // pages take them (pharmacokinetics: the compartment-fit routes 1 to 3).
    std::function<void(qint16& previousTab, qint16& tab)> RefreshMatrixReleaseTab;
    std::function<void(qint16& previousTab, qint16& tab, qint16& fitCurveShown, qint16& logPlot)>
        RefreshPharmacokineticsTab;
    std::function<void(qint16& previousTab, qint16& tab, qint16& logPlot)> RefreshSkinDistributionTab;

    // Case commands of the menus: save then the Save dialog, Reset, Delete Selected Data.
    std::function<void()> FileSave;
    std::function<void()> FileInit;
    std::function<void()> ToolsDelete;
    // True when more than one case is open; Delete Selected Data follows it.
    std::function<bool()> HasSeveralCases;
};

// The one set of hooks of the program.
FrameHooks& Hooks();
