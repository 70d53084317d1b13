#pragma once

// Rules the code states but cannot enforce by type (a window is used on its own thread, a
// plug-in loads) are checked where they are relied on. A broken rule is logged once, in its
// logging category, with the condition and the place, and then the caller recovers: it
// returns, refuses, or takes the safe route. Unlike an assertion it never ends the program,
// because an investor's session is worth more than a stopped process.
//
//     CALVOX_CHECK_X(IsOwnThread(), lcWindows, "SetTimer from another thread", return 0);
#include "Platform/PlatformApi.h"

#include <QLoggingCategory>

#include <cstdint>

PLATFORM_API Q_DECLARE_LOGGING_CATEGORY(lcWindows)
PLATFORM_API Q_DECLARE_LOGGING_CATEGORY(lcPlugins)

    namespace plat
{

    // How many broken rules were reported so far in this process (tests look at the change).
    [[nodiscard]] PLATFORM_API std::uint64_t BrokenRuleCount();

    namespace detail {
    PLATFORM_API void ReportBrokenRule(const QLoggingCategory& category, const char* condition, const char* what,
                                       const char* file, int line);
    }  // namespace detail

}  // namespace plat

// An if/else rather than do/while(false), so that the recovery may be continue or break of
// the caller's loop.
#define CALVOX_CHECK_X(condition, category, what, recovery)                                                            \
    if (Q_LIKELY(condition)) {                                                                                         \
    } else {                                                                                                           \
        ::plat::detail::ReportBrokenRule(category(), #condition, what, __FILE__, __LINE__);                            \
        recovery;                                                                                                      \
    }
