// Services of the parameter, result, graph and data-analysis subsystems that the main window
// frame calls. Each is empty until its subsystem installs it; an empty hook does nothing.
#pragma once

#include <QtGlobal>
#include <functional>

struct FrameHooks {
    // Case commands of the menus: save then the Save dialog, Reset, Delete Selected Data.
    std::function<void()> FileSave;
    std::function<void()> FileInit;
    std::function<void()> ToolsDelete;
    // True when more than one case is open; Delete Selected Data follows it.
    std::function<bool()> HasSeveralCases;
};

// The one set of hooks of the program.
FrameHooks& Hooks();
