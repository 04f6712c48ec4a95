// How an empty cell of an observed-data replicate table is held.
#pragma once

#include <cmath>
#include <limits>

/// An empty replicate cell. Files mark it -1, but inside the program it must stay
/// apart from a measured -1 (an effect can be negative), so it is held as a value
/// no measurement takes. Means and errors skip it.
inline constexpr double kEmptyReplicate = -std::numeric_limits<double>::infinity();

inline bool IsEmptyReplicate(double value) { return value == kEmptyReplicate; }
