// The engine's window-system hooks: a message box and a one-message pump.
#pragma once

#include <string>

namespace pmsd {

/// @brief What the engine needs of the host's window system.
///
/// The program supplies both as extern "C" functions exported from its executable
/// (linked with ENABLE_EXPORTS), found by name when the library is loaded:
///   void permsimEngineMessage(const char* text, const char* caption);  // modal box, OK button
///   void permsimEnginePump(void);  // dispatch at most one pending window message; never waits
/// A host without them gets hooks that do nothing. In-process callers may install their own.
struct Hooks {
    void (*message)(const char* text, const char* caption) = nullptr;
    void (*pump)() = nullptr;
};

inline constexpr const char* kMessageHookSymbol = "permsimEngineMessage";
inline constexpr const char* kPumpHookSymbol = "permsimEnginePump";

/// Replaces the current hooks; a null member does nothing when called.
void installHooks(const Hooks& hooks);

/// The hooks in force (those of the host unless replaced).
Hooks currentHooks();

/// Shows `text` in a box captioned "PERM-SIM" with an OK button.
void showMessage(const std::string& text);

/// Lets the host dispatch at most one pending window message. Called once per sub-step.
void pumpMessages();

}  // namespace pmsd
