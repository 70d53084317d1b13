/*
 * Ties together the numbers used for sell conditions: policy types, condition numbers and the
 * server policy ids built from them. Each condition owns 99 ids starting at its number x 99, so a
 * division leads from an id back to its condition. The three numbered fall-back conditions split
 * their ids into slots of 19, one for each entry, while the other conditions use one step of 99.
 * Building an id and comparing slots both take the step from GetPolicyIdStep and so must agree.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"

#include <array>

namespace {

// Five entries of 19 ids take 95 of the 99 a condition owns, so entry 4 starts 76 past the first
// id and ends at 94, still short of the next condition.
constexpr WORD kFallBackStep = 19;

// Each table must start where the five entries of the one before it end; a changed offset or entry
// size that breaks the chain stops the build.
static_assert(kSellConditionTables[0].offset + 5 * kSellConditionTables[0].entrySize == kSellConditionTables[1].offset);
static_assert(kSellConditionTables[1].offset + 5 * kSellConditionTables[1].entrySize == kSellConditionTables[2].offset);
static_assert(kSellConditionTables[2].offset + 5 * kSellConditionTables[2].entrySize == kSellConditionTables[3].offset);
static_assert(kSellConditionTables[3].offset + 5 * kSellConditionTables[3].entrySize == kSellConditionTables[4].offset);
static_assert(kSellConditionTables[4].offset + 5 * kSellConditionTables[4].entrySize == kSellConditionTables[5].offset);
static_assert(kSellConditionTables[5].offset + 5 * kSellConditionTables[5].entrySize == kSellConditionTables[6].offset);
static_assert(kSellConditionTables[6].offset + 5 * kSellConditionTables[6].entrySize == 8204,
              "the price-range block follows the last table");

}  // namespace

ESellCondition ToSellCondition(ESellPolicyType type)
{
    switch (type) {
    case ESellPolicyType::StopLoss: return ESellCondition::StopLoss;
    case ESellPolicyType::TakeProfit: return ESellCondition::TakeProfit;
    case ESellPolicyType::FallBack1: return ESellCondition::FallBack1;
    case ESellPolicyType::FallBack2: return ESellCondition::FallBack2;
    case ESellPolicyType::FallBack3: return ESellCondition::FallBack3;
    case ESellPolicyType::ExtendedFallBack: return ESellCondition::ExtendedFallBack;
    case ESellPolicyType::Overtime: return ESellCondition::Overtime;
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a raw number;
    // it counts as a stop loss.
    return ESellCondition::StopLoss;
}

ESellPolicyType ToSellPolicyType(ESellCondition condition)
{
    switch (condition) {
    case ESellCondition::StopLoss: return ESellPolicyType::StopLoss;
    case ESellCondition::TakeProfit: return ESellPolicyType::TakeProfit;
    case ESellCondition::FallBack1: return ESellPolicyType::FallBack1;
    case ESellCondition::ExtendedFallBack: return ESellPolicyType::ExtendedFallBack;
    case ESellCondition::Overtime: return ESellPolicyType::Overtime;
    case ESellCondition::FallBack2: return ESellPolicyType::FallBack2;
    case ESellCondition::FallBack3: return ESellPolicyType::FallBack3;
    }
    return ESellPolicyType::StopLoss;
}

std::optional<ESellCondition> SellConditionFromNumber(int number)
{
    if (number < 1 || number > kSellConditionKinds)
        return std::nullopt;
    return static_cast<ESellCondition>(number);
}

std::string_view GetSellPolicyTypeName(int type)
{
    static constexpr std::array<std::string_view, kSellConditionKinds> kNames{
        "止损", "止盈", "回落卖出1", "回落卖出2", "回落卖出3", "扩展回落卖出", "超时卖出"};
    // Types count from 1 and the array from 0, so 1 gives the first name and 7 the last; other
    // numbers give an empty view.
    if (type < 1 || type > kSellConditionKinds)
        return {};
    return kNames[static_cast<std::size_t>(type - 1)];
}

WORD GetPolicyIdStep(int condition)
{
    // A number outside 1 to 7 gives no condition, which equals none of the three and so gets the
    // step of 99.
    const auto c = SellConditionFromNumber(condition);
    const bool fallBack =
        c == ESellCondition::FallBack1 || c == ESellCondition::FallBack2 || c == ESellCondition::FallBack3;
    return fallBack ? kFallBackStep : kPolicyIdsPerCondition;
}

bool IsSamePolicySlot(int condition, WORD idA, WORD idB)
{
    if (idA == idB)
        return true;
    // Floor division: an id below the condition's first id lies in no slot of it, where a
    // division towards zero would put ids up to a step below it into slot 0.
    const int base = condition * kPolicyIdsPerCondition;
    const int step = GetPolicyIdStep(condition);
    // With a step of 19, ids 0 to 18 past base are slot 0 and 19 to 37 slot 1; the 19 ids just
    // below base are slot -1 and the one before them is slot -2. Two ids below base can therefore
    // still share a slot.
    const auto slot = [&](int id) { return id >= base ? (id - base) / step : -1 - (base - id - 1) / step; };
    return slot(idA) == slot(idB);
}

WORD SellPolicyId(ESellCondition condition, int index)
{
    const int number = static_cast<int>(condition);
    // Entry 2 of a numbered fall-back condition gets the condition's first id plus 38.
    return static_cast<WORD>(number * kPolicyIdsPerCondition + index * GetPolicyIdStep(number));
}

std::optional<ESellCondition> ConditionOfPolicyId(WORD policyId)
{
    // The division drops the place within the condition: 693 and 791 both give 7. Ids below 99
    // give 0 and 792 gives 8, which SellConditionFromNumber turns into no condition.
    return SellConditionFromNumber(policyId / kPolicyIdsPerCondition);
}
