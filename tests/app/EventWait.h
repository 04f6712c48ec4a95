// How long a window test waits for what the event loop or another process brings about.
#pragma once

// Generous bound in milliseconds: a loaded machine may keep a test waiting, and only the
// condition waited for decides the outcome, never the time it took.
inline constexpr int kEventWaitMs = 60000;
