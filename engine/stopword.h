// The stop word that the program's Stop command sets while a simulation runs.
#pragma once

#include <cstdint>

namespace pmsd {

/// 1 stops a running simulation at its next sub-step; any other non-zero value lets it run
/// on but keeps it from appending. Reset to 0 when a simulation starts.
extern std::int32_t engineStopFlag;

}  // namespace pmsd
