#pragma once

// Random numbers from the system's cryptographic source (getrandom), for what must not be
// guessed from the outside: the order of the soft keyboard's keys, for one. Never seeded from
// the clock. any thread
#include "Platform/PlatformApi.h"

#include <cstddef>
#include <cstdint>

namespace plat {

// Fills the buffer; false when the system source failed (the buffer is then unspecified).
[[nodiscard]] PLATFORM_API bool SecureRandomBytes(void* buffer, std::size_t length);

// A uniformly drawn number in [0, bound), without the bias of a plain remainder; 0 for a bound
// of 0 or 1, and when the system source failed.
[[nodiscard]] PLATFORM_API std::uint32_t SecureRandomBelow(std::uint32_t bound);

}  // namespace plat
