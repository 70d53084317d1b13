/*
 * Fills buffers from the kernel's random source and derives evenly spread numbers below a bound
 * from them.
 */
#include "Platform/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <limits>

namespace plat {

bool SecureRandomBytes(void* buffer, std::size_t length)
{
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        // getrandom may deliver fewer bytes than asked, so each round continues after those
        // already written; a call interrupted by a signal is repeated.
        const ssize_t n = ::getrandom(out + done, length - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::uint32_t SecureRandomBelow(std::uint32_t bound)
{
    if (bound < 2)
        return 0;
    // Draws above the largest multiple of bound would favour the small results; they are
    // drawn again.
    const std::uint32_t limit =
        std::numeric_limits<std::uint32_t>::max() - std::numeric_limits<std::uint32_t>::max() % bound;
    for (;;) {
        std::uint32_t value = 0;
        if (!SecureRandomBytes(&value, sizeof value))
            return 0;
        // With a bound of 10 the limit is 4294967290, so the six draws from there to 4294967295
        // are rejected.
        if (value < limit)
            return value % bound;
    }
}

}  // namespace plat
