/*
 * Pins the text and the return value of BoundedVPrintf through two variadic wrappers. Format turns
 * a negative result into "<refused>", while FormatInto hands back the raw count together with a
 * small buffer. A table runs conversions under Windows rules, each row a function of its own so
 * that it can pass its own argument types. The conversions both dialects share are compared with
 * snprintf at run time, and the last test sets the count against what a short buffer can hold.
 */
#include "Common/Utility/BoundedPrintf.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string Format(const char* format, ...)
{
    // Expected texts must stay below 256 characters: a longer one would come back cut, and only a
    // negative count is marked.
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = BoundedVPrintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? "<refused>" : std::string(buffer);
}

struct DialectCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    std::string (*format)();
    const char* expected;
};

class WindowsDialect : public ::testing::TestWithParam<DialectCase> {};

TEST_P(WindowsDialect, GivesTheWindowsText)
{
    EXPECT_EQ(GetParam().format(), GetParam().expected);
}

// A negative star width acts as the minus flag with that width, and a negative star precision as
// if none was given. "%hd" keeps the low 16 bits: 70000 - 65536 = 4464.
const DialectCase kDialectCases[] = {
    {"int64Min", [] { return Format("%I64d", INT64_MIN); }, "-9223372036854775808"},
    {"uint64Max", [] { return Format("%I64u", UINT64_MAX); }, "18446744073709551615"},
    {"int64Hex", [] { return Format("%I64X", 0xDEADBEEFCAFEull); }, "DEADBEEFCAFE"},
    {"int64LeftAligned", [] { return Format("%-8I64d|", 42LL); }, "42      |"},
    {"int64ZeroPadded", [] { return Format("%08I64d", -42LL); }, "-0000042"},
    {"int32Prefix", [] { return Format("%I32d", -5); }, "-5"},
    {"pointerSized", [] { return Format("%Iu", std::size_t{123}); }, "123"},
    {"textZeroPadded", [] { return Format("%05s", "ab"); }, "000ab"},
    {"textLeftIgnoresZero", [] { return Format("%-05s|", "ab"); }, "ab   |"},
    {"textSpacePadded", [] { return Format("%5.2s", "abcdef"); }, "   ab"},
    {"textNull", [] { return Format("%s", static_cast<const char*>(nullptr)); }, "(null)"},
    {"charZeroPadded", [] { return Format("%03c", 'x'); }, "00x"},
    {"starWidth", [] { return Format("%*d|", 5, 42); }, "   42|"},
    {"negativeStarWidthLeftAligns", [] { return Format("%*d|", -5, 42); }, "42   |"},
    {"starPrecision", [] { return Format("%.*s", 2, "abc"); }, "ab"},
    {"negativeStarPrecisionIgnored", [] { return Format("%.*s", -1, "abc"); }, "abc"},
    {"doubleWithL", [] { return Format("%8.3lf", 3.14159); }, "   3.142"},
    {"percentSign", [] { return Format("%.2lf%%", 12.345); }, "12.35%"},
    {"shortWraps", [] { return Format("%hd", 70000); }, "4464"},
    {"flags", [] { return Format("%+d|% d|%#x", 5, 5, 255); }, "+5| 5|0xff"},
    {"trailingPercentKept", [] { return Format("abc%"); }, "abc%"},
    {"writeBackRefused",
     [] {
         // The conversion needs a real int to point at, so that the argument matches it even
         // though the call is refused.
         int n = 0;
         return Format("ab%n", &n);
     },
     "<refused>"},
};

INSTANTIATE_TEST_SUITE_P(BoundedPrintf, WindowsDialect, ::testing::ValuesIn(kDialectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Conversions both dialects share must give the C library's text exactly.
TEST(BoundedPrintf, SharedConversionsMatchTheCLibrary)
{
    char expected[256];
    std::snprintf(expected, sizeof expected, "%d %i %u %o %x %X %e %E %g %G %f %c %s %ld %lld %zu %5.1f %-6d|", -1, 2,
                  3u, 8u, 255u, 255u, 12345.678, 0.00012, 1e20, 1e-5, -0.5, 'q', "text", -7L, -8LL, std::size_t{9},
                  2.25, 10);
    // The format and arguments must repeat those of the snprintf call exactly, or the comparison
    // means nothing.
    EXPECT_EQ(Format("%d %i %u %o %x %X %e %E %g %G %f %c %s %ld %lld %zu %5.1f %-6d|", -1, 2, 3u, 8u, 255u, 255u,
                     12345.678, 0.00012, 1e20, 1e-5, -0.5, 'q', "text", -7L, -8LL, std::size_t{9}, 2.25, 10),
              expected);
}

std::pair<int, std::string> FormatInto(std::size_t cap, const char* format, ...)
{
    // The cap passed in must not exceed these 16 bytes. A cap of 0 passes a null buffer, and the
    // preset text then comes back unchanged.
    char buffer[16] = "untouched";
    va_list args;
    va_start(args, format);
    const int n = BoundedVPrintf(cap ? buffer : nullptr, cap, format, args);
    va_end(args);
    return {n, buffer};
}

TEST(BoundedPrintf, CountsTheWholeTextButWritesOnlyWhatFits)
{
    // "abcdef-00007" counts 6 + 1 + 5 = 12, while a cap of 4 leaves room for three characters and
    // the terminator.
    EXPECT_EQ(FormatInto(4, "%s-%05d", "abcdef", 7), std::make_pair(12, std::string("abc")));
    EXPECT_EQ(FormatInto(1, "%s", "abc"), std::make_pair(3, std::string("")));
    EXPECT_EQ(FormatInto(0, "%s%10s", "abc", "x"), std::make_pair(13, std::string("untouched")));
}

}  // namespace
