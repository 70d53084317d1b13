#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"

#include <array>

namespace {

constexpr WORD kFallBackStep = 19;

// Indexed by condition number - 1.
constexpr std::array<SSellConditionTable, kSellConditionKinds> kTables{{
    {284, 214, 8, 10, 152, false},
    {1354, 214, 8, 10, 152, true},
    {2424, 226, 20, 22, 153, false},
    {3554, 258, 52, 54, 153, true},
    {4844, 218, 12, 14, 154, false},
    {5934, 227, 20, 22, 154, true},
    {7069, 227, 20, 22, 155, false},
}};
static_assert(kTables[0].offset + 5 * kTables[0].entrySize == kTables[1].offset);
static_assert(kTables[1].offset + 5 * kTables[1].entrySize == kTables[2].offset);
static_assert(kTables[2].offset + 5 * kTables[2].entrySize == kTables[3].offset);
static_assert(kTables[3].offset + 5 * kTables[3].entrySize == kTables[4].offset);
static_assert(kTables[4].offset + 5 * kTables[4].entrySize == kTables[5].offset);
static_assert(kTables[5].offset + 5 * kTables[5].entrySize == kTables[6].offset);
static_assert(kTables[6].offset + 5 * kTables[6].entrySize == 8204, "the price-range block follows the last table");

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
    if (type < 1 || type > kSellConditionKinds)
        return {};
    return kNames[static_cast<std::size_t>(type - 1)];
}

WORD GetPolicyIdStep(int condition)
{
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
    const auto slot = [&](int id) { return id >= base ? (id - base) / step : -1 - (base - id - 1) / step; };
    return slot(idA) == slot(idB);
}

WORD SellPolicyId(ESellCondition condition, int index)
{
    const int number = static_cast<int>(condition);
    return static_cast<WORD>(number * kPolicyIdsPerCondition + index * GetPolicyIdStep(number));
}

std::optional<ESellCondition> ConditionOfPolicyId(WORD policyId)
{
    return SellConditionFromNumber(policyId / kPolicyIdsPerCondition);
}

const SSellConditionTable& SellConditionTable(ESellCondition condition)
{
    return kTables[static_cast<std::size_t>(condition) - 1];
}
