#pragma once

// The printf engine under SafeFormat. Our formats were written for the Windows run-time
// library, whose printf differs from glibc's in a few conversions we rely on:
//   "%I64d", "%I64u", "%I64x", "%I64X", "%I64o"  64-bit integers ("%I32…" 32-bit, "%I…" pointer-sized)
//   "%05s", "%02c"                               the '0' flag pads texts and characters with zeros
//   "%n"                                         refused (the whole call fails)
// Every other conversion is handed to the C library's snprintf one at a time.
#include <cstdarg>
#include <cstddef>

// Formats into dst like vsnprintf: writes at most cap - 1 characters, terminates when cap > 0,
// and returns the length of the whole text, or -1 when the format is refused or the text
// would be longer than INT_MAX. dst may be null when cap is 0 (length only).
[[nodiscard]] int BoundedVPrintf(char* dst, std::size_t cap, const char* format, va_list args);
