/*
 * Tells buying from selling order flags by looking them up in two fixed lists that share no entry,
 * so no flag is both.
 */
#include "Business/Corvana/Requests/OrderSideFlags.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 15> kBuyFlags = {"B", "0B", "d", "0d", "q", "0q", "a", "0a",
                                                        "b", "0b", "c", "0c", "e", "0e", "3m"};
constexpr std::array<std::string_view, 15> kSellFlags = {"S", "0S", "i", "0i", "r", "0r", "f", "0f",
                                                         "g", "0g", "h", "0h", "j", "0j", "3n"};

template <std::size_t N> bool IsOneOf(const char* flag, const std::array<std::string_view, N>& list)
{
    // Null is tested first because a string_view must not be built from it. The whole string has
    // to match.
    return flag != nullptr && std::find(list.begin(), list.end(), std::string_view(flag)) != list.end();
}

}  // namespace

bool IsBuyOrderFlag(const char* bsflag)
{
    return IsOneOf(bsflag, kBuyFlags);
}

bool IsSellOrderFlag(const char* bsflag)
{
    return IsOneOf(bsflag, kSellFlags);
}
