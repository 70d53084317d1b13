/*
 * Finds which numbered keys of a profile section exist by listing the section's keys and parsing
 * what follows the prefix, so the work grows with the keys present and not with the requested
 * count.
 */
#include "Services/Settings/ProfileIndexedKeys.h"
#include "Platform/AsciiCase.h"

#include "Platform/ProfileFile.h"

#include <algorithm>
#include <cstdint>

namespace {

// The number of a "%d" text: an optional '-' and digits without a leading zero (except "0").
bool ParseFormattedInt(std::string_view text, std::int64_t& value)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Ten digits cover the int range and cannot overflow the 64-bit value. "07" is refused because
    // "%d" would write 7, and "-0" is refused below for the same reason.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text.front() == '0'))
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (negative) {
        if (value == 0)
            return false;
        value = -value;
    }
    return true;
}

}  // namespace

std::vector<int> PresentIndexedKeys(const std::string& file, std::string_view section, std::string_view prefix,
                                    int first, int count)
{
    std::vector<int> present;
    if (count <= 0)
        return present;
    // Added in 64 bits, because first + count can pass the int range.
    const std::int64_t end = std::int64_t{first} + count;
    for (const std::string& key : plat::GetProfileKeys(file, section)) {
        std::int64_t n = 0;
        if (plat::StartsWithNoCase(key, prefix) && ParseFormattedInt(std::string_view(key).substr(prefix.size()), n) &&
            n >= first && n < end)
            present.push_back(static_cast<int>(n));
    }
    // Keys such as "FundId1" and "fundid1" give the same number; unique drops only neighbours, so
    // the sort has to come first.
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    return present;
}
