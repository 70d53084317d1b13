/*
 * Checks the numbering of sell conditions from three sides: ids sharing a slot, ids computed from
 * a condition and an index, and the conversion between the two enum numberings. An id is condition
 * * 99 plus index * step, so each condition owns a band of 99 ids, and the step decides how many
 * ids in that band count as one entry.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"

#include <gtest/gtest.h>

namespace {

TEST(SellConditionIds, SlotsFollowTheStepOfTheirCondition)
{
    const struct {
        int condition;
        // Slots come from dividing the distance to the condition's first id by the step: 700 and
        // 711 lie 7 and 18 past 693, both below 19, so they share slot 0.
        WORD a;
        WORD b;
        bool same;
    } cases[] = {
        {4, 396, 410, true},                                               // step 99: one extended fall-back slot
        {4, 396, 494, true},  {4, 396, 495, false}, {3, 297, 316, false},  // step 19: two fall-back 1 slots
        {3, 297, 315, true},  {6, 594, 613, false}, {7, 700, 711, true},
        {4, 300, 396, false},  // below the condition's first id: no slot of it
        {1, 99, 99, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSamePolicySlot(c.condition, c.a, c.b), c.same) << c.condition << ": " << c.a << ", " << c.b;

    // The three fall-back conditions fit several entries into their band; every other number, even
    // one outside the enum, gets the full 99.
    for (const int condition : {3, 6, 7})
        EXPECT_EQ(GetPolicyIdStep(condition), 19) << condition;
    for (const int condition : {0, 1, 2, 4, 5, 8, -1})
        EXPECT_EQ(GetPolicyIdStep(condition), 99) << condition;
}

TEST(SellConditionIds, NumberEntriesAndNameTheirCondition)
{
    EXPECT_EQ(SellPolicyId(ESellCondition::StopLoss, 0), 99);
    EXPECT_EQ(SellPolicyId(ESellCondition::TakeProfit, 0), 198);
    EXPECT_EQ(SellPolicyId(ESellCondition::FallBack1, 4), 297 + 4 * 19);
    EXPECT_EQ(SellPolicyId(ESellCondition::ExtendedFallBack, 0), 396);
    EXPECT_EQ(SellPolicyId(ESellCondition::Overtime, 0), 495);
    EXPECT_EQ(SellPolicyId(ESellCondition::FallBack2, 1), 613);
    EXPECT_EQ(SellPolicyId(ESellCondition::FallBack3, 4), 769);

    // Bands run from 99 to 791, since 7 * 99 + 98 = 791; ids outside name no condition.
    EXPECT_EQ(ConditionOfPolicyId(98), std::nullopt);
    EXPECT_EQ(ConditionOfPolicyId(99), ESellCondition::StopLoss);
    EXPECT_EQ(ConditionOfPolicyId(410), ESellCondition::ExtendedFallBack);
    EXPECT_EQ(ConditionOfPolicyId(791), ESellCondition::FallBack3);
    EXPECT_EQ(ConditionOfPolicyId(792), std::nullopt);
}

TEST(SellConditionIds, TheEditorAndTableNumberingsConvertBothWays)
{
    const struct {
        ESellPolicyType type;
        ESellCondition condition;
        const char* name;
    } cases[] = {
        {ESellPolicyType::StopLoss, ESellCondition::StopLoss, "止损"},
        {ESellPolicyType::TakeProfit, ESellCondition::TakeProfit, "止盈"},
        {ESellPolicyType::FallBack1, ESellCondition::FallBack1, "回落卖出1"},
        {ESellPolicyType::FallBack2, ESellCondition::FallBack2, "回落卖出2"},
        {ESellPolicyType::FallBack3, ESellCondition::FallBack3, "回落卖出3"},
        {ESellPolicyType::ExtendedFallBack, ESellCondition::ExtendedFallBack, "扩展回落卖出"},
        {ESellPolicyType::Overtime, ESellCondition::Overtime, "超时卖出"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToSellCondition(c.type), c.condition) << c.name;
        EXPECT_EQ(ToSellPolicyType(c.condition), c.type) << c.name;
        EXPECT_EQ(GetSellPolicyTypeName(static_cast<int>(c.type)), c.name);
    }
    // The number 6 means FallBack2 as a condition but ExtendedFallBack as a policy type, so a
    // plain cast between the enums would swap conditions.
    EXPECT_EQ(static_cast<int>(ToSellCondition(ESellPolicyType::FallBack2)), 6);
    EXPECT_EQ(static_cast<int>(ToSellPolicyType(ESellCondition::ExtendedFallBack)), 6);
    EXPECT_EQ(GetSellPolicyTypeName(0), "");
    EXPECT_EQ(GetSellPolicyTypeName(8), "");
    EXPECT_EQ(SellConditionFromNumber(0), std::nullopt);
    EXPECT_EQ(SellConditionFromNumber(7), ESellCondition::FallBack3);
}

}  // namespace
