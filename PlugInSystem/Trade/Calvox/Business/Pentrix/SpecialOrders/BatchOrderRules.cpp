/*
 * Holds the arithmetic of batch orders: splitting a total into single orders, testing their number
 * against the limit, and giving the smallest quantity per order for a security type.
 */
#include "Business/Pentrix/SpecialOrders/BatchOrderRules.h"

#include "Business/Pentrix/OrderEntry/OrderRules.h"

#include <algorithm>

namespace batch_rules {

std::vector<std::uint32_t> SliceQuantities(std::uint32_t total, std::uint32_t perOrder, bool buying)
{
    std::vector<std::uint32_t> slices;
    if (perOrder == 0)
        return slices;
    // A sell drops a remainder below perOrder: 250 by 100 gives 100 and 100, and 50 is left over.
    // A buy keeps a last, smaller slice if it reaches kBuyRemainderFloor.
    const std::uint32_t floor = buying ? kBuyRemainderFloor : perOrder;
    for (std::uint32_t remaining = total; remaining >= floor && remaining > 0;) {
        const std::uint32_t slice = std::min(perOrder, remaining);
        slices.push_back(slice);
        remaining -= slice;
    }
    return slices;
}

bool TooManySlices(std::uint32_t total, std::uint32_t perOrder)
{
    // The quotient keeps its fraction, so 1050 by 100 counts as 10.5, even where SliceQuantities
    // would drop the remainder.
    return perOrder != 0 && static_cast<double>(total) / perOrder > kMaxSlices;
}

SPerOrderMinimum PerOrderMinimum(std::string_view stktype, bool buying)
{
    if (order_rules::IsBondLikeType(stktype) || order_rules::IsFinancingType(stktype))
        return {"张", 10, "单笔数量不能少于10张！"};
    // A warrant's smallest sell is 200 pieces, as its spin knows.
    if (!buying && stktype == "W")
        return {"股", 200, "单笔数量不能少于200股！"};
    return {"股", 100, "单笔数量不能少于100股！"};
}

}  // namespace batch_rules
