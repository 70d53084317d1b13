#pragma once

#include "Platform/IClock.h"
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <cstdint>

namespace plat {

// The installed clock (the real one unless a test installed another). any thread
[[nodiscard]] PLATFORM_API IClock& Clock();
// Installs a clock; nullptr reinstalls the real one. The caller keeps ownership.
PLATFORM_API void SetClock(IClock* clock);

// GetTickCount: the tick in milliseconds, wrapping at 2^32 like the Win32 call.
[[nodiscard]] PLATFORM_API DWORD GetTickCount();
[[nodiscard]] PLATFORM_API std::uint64_t GetTickCount64();
[[nodiscard]] PLATFORM_API SYSTEMTIME GetLocalTime();

}  // namespace plat
