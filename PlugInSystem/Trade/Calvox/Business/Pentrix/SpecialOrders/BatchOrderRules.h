#pragma once

// The batch views' rules as plain functions: how a total is cut into orders, the smallest order
// a security allows, and the slice-count limit.
#include <cstdint>
#include <string_view>
#include <vector>

namespace batch_rules {

// The server's limit on the orders of one batch on one account.
inline constexpr int kMaxSlices = 60;
// A buy sends what is left while at least this much remains.
inline constexpr std::uint32_t kBuyRemainderFloor = 10;

// The orders sent for total in orders of perOrder: a buy sends while at least 10 remain (the
// last order may be smaller), a sell only whole orders of perOrder; the rest stays unsent.
// perOrder 0 sends nothing.
[[nodiscard]] std::vector<std::uint32_t> SliceQuantities(std::uint32_t total, std::uint32_t perOrder, bool buying);
// More orders than the server allows (the quotient, not rounded: 6,001 by 100 is too many).
[[nodiscard]] bool TooManySlices(std::uint32_t total, std::uint32_t perOrder);

// The unit of an order of the security and its smallest order, with the refusal's text.
struct SPerOrderMinimum {
    const char* unit;
    std::uint32_t minimum;
    const char* refusal;
};
[[nodiscard]] SPerOrderMinimum PerOrderMinimum(std::string_view stktype, bool buying);

}  // namespace batch_rules
