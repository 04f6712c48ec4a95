// Calls from beneath the main window's frame up to it: what the shared frame code and the
// window libraries ask of the frame, or of a library above themselves. The frame installs every
// hook as it makes its main window; without one a hook is empty, and each caller says what an
// empty hook means for it.
#pragma once

#include "regularfile.h"
#include "unitconversion.h"

#include <QString>
#include <functional>

struct ModelState;

struct FrameHooks {
    // Case commands of the menus: save then the Save dialog, Reset, Delete Selected Data.
    std::function<void()> FileSave;
    std::function<void()> FileInit;
    std::function<void()> ToolsDelete;
    // The wizard buttons of the parameter step once a window that switched them off closes.
    std::function<void()> RestoreParameterStepButtons;
    // Stores the current case into its two files; false, with the reason, when one failed.
    std::function<bool(QString& message)> SaveCurrentCase;
    // Makes `opened`, the case the Open dialog read from the file `path` as `bytes`, the case
    // shown, with its working files; false, with the reason, when they could not be written,
    // and the case shown and its files are as they were.
    std::function<bool(const QString& path, ModelState& opened, FileBytes bytes, QString& message)> ShowOpenedCase;
    // Writes values and units of an aid (or an import) into the parameter pages; false, with
    // the box refused, when nothing was written.
    std::function<bool(const AidValues& values, QString& refusal)> WriteAidValues;
    // Reads the data pages of a data case back into the print copies of its observed data;
    // false, with the reason, when a grid cannot be read.
    std::function<bool(QString& message)> WriteObservedPrintCopies;
};

// The one set of hooks of the program.
FrameHooks& Hooks();

// Runs a hook that answers with a reason in `message`; a hook nobody installed answers false,
// with `missing` as the reason.
inline bool RunHook(const std::function<bool(QString& message)>& hook, QString& message, const QString& missing)
{
    if (!hook) {
        message = missing;
        return false;
    }
    return hook(message);
}
