// The shared main of the benchmarks that need widgets.
#pragma once

#include <functional>

/// Has `release` run once the benchmarks are done, while the application still exists: what a
/// benchmark keeps for all its runs (a window in a static) must go before the application does.
/// Releases run in the reverse order of their registration.
void ReleaseAtBenchEnd(std::function<void()> release);
