/*
 * Copies and formats text into fixed-size buffers and decides, when the text is too long, whether
 * the buffer ends up cut or empty. Arguments are checked first, so the later code can rely on a
 * real buffer of at least one byte. SafeFormat only packs its arguments for SafeFormatV, which
 * judges the fit by the length that BoundedVPrintf returns.
 */
#include "Common/Utility/SafeString.h"

#include "Common/Utility/BoundedPrintf.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

int SafeStrCopy(char* dst, int dstSize, const char* src, int count)
{
    if (count == 0 && !dst && dstSize == 0)
        return kSafeCopied;
    if (!dst || dstSize <= 0) {
        errno = EINVAL;
        return kSafeInvalidArgument;
    }
    if (count == 0) {
        dst[0] = '\0';
        return kSafeCopied;
    }
    if (!src) {
        dst[0] = '\0';
        errno = EINVAL;
        return kSafeInvalidArgument;
    }
    const auto size = static_cast<std::size_t>(dstSize);
    if (count == kSafeTruncate) {
        // Scanning stops after size bytes, and n == size means no room is left for the terminator.
        // With size 4, "abc" gives 3 and fits, while "abcd" gives 4 and is cut to "abc".
        const std::size_t n = strnlen(src, size);
        if (n < size) {
            std::memmove(dst, src, n);
            dst[n] = '\0';
            return kSafeCopied;
        }
        std::memmove(dst, src, size - 1);
        dst[size - 1] = '\0';
        return kSafeTruncated;
    }
    // Other negative counts are huge unsigned counts to the run-time: no limit, no cutting.
    const std::size_t limit = count < 0 ? SIZE_MAX : static_cast<std::size_t>(count);
    // The smaller of limit and size bounds the scan. With size 4, count 3 copies "abc" of "abcdef"
    // and succeeds, while count 5 gives n = 4 and empties the destination.
    const std::size_t n = strnlen(src, limit < size ? limit : size);
    if (n < size) {
        std::memmove(dst, src, n);
        dst[n] = '\0';
        return kSafeCopied;
    }
    dst[0] = '\0';
    errno = ERANGE;
    return kSafeDoesNotFit;
}

int SafeFormatV(char* buf, int bufSize, unsigned count, const char* format, va_list args)
{
    if (!format) {
        errno = EINVAL;
        return -1;
    }
    if (count == 0 && !buf && bufSize == 0)
        return 0;
    if (!buf || bufSize <= 0) {
        errno = EINVAL;
        return -1;
    }
    const auto size = static_cast<std::size_t>(bufSize);
    if (size > count) {
        // count characters at most; a longer text is cut there and reported with -1.
        const int n = BoundedVPrintf(buf, static_cast<std::size_t>(count) + 1, format, args);
        if (n < 0)
            return -1;
        return static_cast<unsigned>(n) > count ? -1 : n;
    }
    const int n = BoundedVPrintf(buf, size, format, args);
    if (n < 0)
        return -1;
    if (static_cast<std::size_t>(n) < size)
        return n;
    if (count == static_cast<unsigned>(kSafeTruncate))
        return -1;  // the cut text stays
    buf[0] = '\0';
    errno = ERANGE;
    return -1;
}

int SafeFormat(char* buf, int bufSize, unsigned count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = SafeFormatV(buf, bufSize, count, format, args);
    va_end(args);
    return result;
}
