#pragma once

// What another thread may learn of the waits in progress: a test that moves a fake clock from a
// second thread first waits until the waiting thread has read its start time, or the move would
// fall before the wait began and its deadline would never come.
#include "Platform/PlatformApi.h"

#include <cstdint>

namespace plat {

// any thread: how many waits with a deadline have read their start time so far.
[[nodiscard]] PLATFORM_API std::uint64_t PumpDeadlinesSet();

}  // namespace plat
