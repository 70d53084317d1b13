#pragma once

// Bounded copy and bounded formatting with the result codes of the Windows run-time's
// strncpy_s and _vsnprintf_s, which every fixed-size record field and text builder relies on.
// Sizes are in bytes and include the terminator. Formats follow the Windows printf dialect
// ("%I64d", "%02s"; see BoundedPrintf.h).
#include <cerrno>
#include <cstdarg>

// SafeStrCopy results (errno values of the Windows run-time; EINVAL and ERANGE are the same
// numbers on Linux).
inline constexpr int kSafeCopied = 0;
inline constexpr int kSafeInvalidArgument = 22;
inline constexpr int kSafeDoesNotFit = 34;
inline constexpr int kSafeTruncated = 80;
static_assert(EINVAL == kSafeInvalidArgument && ERANGE == kSafeDoesNotFit);

// Count meaning "as many as fit, cut the rest".
inline constexpr int kSafeTruncate = -1;
// Count meaning "no limit but the buffer": a text that does not fit leaves the buffer empty.
inline constexpr unsigned kSafeNoCountLimit = 2147483647u;

// Copies at most count characters of src (kSafeTruncate: as many as fit). Returns kSafeCopied,
// kSafeInvalidArgument (null destination with a non-zero size or count, zero size, null source:
// the destination becomes empty), kSafeDoesNotFit (destination emptied) or kSafeTruncated
// (destination holds the first dstSize - 1 characters). Errors also set errno.
int SafeStrCopy(char* dst, int dstSize, const char* src, int count);

// Writes at most min(count, bufSize - 1) characters and always terminates. Returns the length
// written when the whole text fitted; -1 with the cut text kept when it did not fit and count
// was kSafeTruncate or below bufSize; -1 with an empty buffer and errno ERANGE when it did not
// fit and count >= bufSize; -1 and errno EINVAL for a null format, a null buffer with a
// non-zero size or count, or a zero size. A null buffer with count 0 and size 0 returns 0.
int SafeFormatV(char* buf, int bufSize, unsigned count, const char* format, va_list args);
int SafeFormat(char* buf, int bufSize, unsigned count, const char* format, ...);
