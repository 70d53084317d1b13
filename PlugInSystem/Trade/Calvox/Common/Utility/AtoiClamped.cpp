/*
 * Parses a terminated copy, since a string_view may lack a terminator; strtoll saturates, so
 * overlong numbers clamp too.
 */
#include "Common/Utility/AtoiClamped.h"

#include <climits>
#include <cstdlib>
#include <string>

int AtoiClamped(std::string_view text)
{
    const std::string copy(text);
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
