// The ids a stock sell order may reach the server with: one entry each of stop-loss, take-profit,
// extended fall-back and overtime, every id inside its own condition and no two ids naming one
// entry.
#include "Business/Pentrix/ConditionalOrder/Engine/SellEntryIds.h"

#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// Every condition at its most entries, each switched on and numbered as a new order numbers it.
STradeSignalItem LargestOrder()
{
    STradeSignalItem item;
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        const ESellCondition condition = *SellConditionFromNumber(number);
        const int entries = HoldsOneEntry(condition) ? 1 : kCondEntriesPerTable;
        for (int i = 0; i < entries; ++i) {
            CSellConditionEntry entry = item.Entry(condition, i);
            entry.Set(cond_entry_field::kEnabled, DWORD{1});
            entry.SetPolicyId(SellPolicyId(condition, i));
        }
        (void)item.SetCondCount(condition, entries);
    }
    return item;
}

// A second entry of condition, switched on and numbered by the formula.
void AddSecond(STradeSignalItem& item, ESellCondition condition, bool enabled = true)
{
    CSellConditionEntry entry = item.Entry(condition, 1);
    entry.Set(cond_entry_field::kEnabled, DWORD{enabled ? 1u : 0u});
    entry.SetPolicyId(SellPolicyId(condition, 1));
    (void)item.SetCondCount(condition, 2);
}

TEST(SellEntryIds, TheLargestOrderNamesEveryEntryApart)
{
    const STradeSignalItem item = LargestOrder();
    std::set<WORD> ids;
    int entries = 0;
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        const ESellCondition condition = *SellConditionFromNumber(number);
        for (int i = 0; i < item.CondCount(condition); ++i, ++entries) {
            const WORD id = item.Entry(condition, i).PolicyId();
            ids.insert(id);
            EXPECT_EQ(ConditionOfPolicyId(id), condition) << id;
        }
    }
    EXPECT_EQ(entries, 19);
    EXPECT_EQ(ids.size(), 19u);
    EXPECT_FALSE(FindSecondEntry(item));
    EXPECT_FALSE(SellEntryIdsClash(item, false));
    EXPECT_EQ(SellEntryRefusal(item, false), "");
}

TEST(SellEntryIds, OrdersTheServerCouldNotTellApartAreRefused)
{
    struct SCase {
        const char* name;
        std::function<void(STradeSignalItem&)> change;
        const char* refusal;
    };
    using C = ESellCondition;
    const auto id = [](C condition, int index, WORD value) {
        return [=](STradeSignalItem& item) { item.Entry(condition, index).SetPolicyId(value); };
    };
    const SCase cases[] = {
        {"secondStopLoss", [](STradeSignalItem& i) { AddSecond(i, C::StopLoss); }, "止损条件只能有一个"},
        {"secondTakeProfit", [](STradeSignalItem& i) { AddSecond(i, C::TakeProfit); }, "止盈条件只能有一个"},
        {"secondExtendedFallBack", [](STradeSignalItem& i) { AddSecond(i, C::ExtendedFallBack); },
         "扩展回落卖出条件只能有一个"},
        {"secondOvertime", [](STradeSignalItem& i) { AddSecond(i, C::Overtime); }, "超时卖出条件只能有一个"},
        {"secondSwitchedOff", [](STradeSignalItem& i) { AddSecond(i, C::StopLoss, false); }, ""},
        {"secondPastTheCount",
         [](STradeSignalItem& i) {
             AddSecond(i, C::Overtime);
             (void)i.SetCondCount(C::Overtime, 1);
         },
         ""},
        {"anotherConditionsId", id(C::StopLoss, 0, 198), kClashingSellIdsText},
        {"noConditionsId", id(C::Overtime, 0, 0), kClashingSellIdsText},
        {"twoFallBacksAlike", id(C::FallBack2, 3, 594 + 2 * 19), kClashingSellIdsText},
        {"twoFallBacksInOneSlot", id(C::FallBack1, 2, 297 + 19 + 18), kClashingSellIdsText},
        {"aRepostedExtendedFallBack", id(C::ExtendedFallBack, 0, 410), ""},
        {"aFallBackSwitchedOffAlike",
         [](STradeSignalItem& i) {
             i.Entry(C::FallBack3, 4).SetPolicyId(693);
             i.Entry(C::FallBack3, 4).Set(cond_entry_field::kEnabled, DWORD{0});
         },
         ""},
    };
    for (const SCase& c : cases) {
        STradeSignalItem item = LargestOrder();
        c.change(item);
        EXPECT_EQ(SellEntryRefusal(item, false), c.refusal) << c.name;
    }
}

// The request that adds policies sends only the extended fall-back entries' second segments, by
// their second ids.
TEST(SellEntryIds, SecondSegmentsAreToldApartByTheirSecondIds)
{
    struct SCase {
        const char* name;
        WORD firstSecond;   // 0: the first entry has no second segment
        WORD secondSecond;  // 0: the second entry has none
        bool clash;
    };
    const SCase cases[] = {
        {"one pending", 397, 0, false},
        {"the other pending", 0, 409, false},
        {"both pending in one slot", 397, 409, true},
        {"a second id of another condition", 495, 0, true},
    };
    for (const SCase& c : cases) {
        STradeSignalItem item = LargestOrder();
        AddSecond(item, ESellCondition::ExtendedFallBack);
        for (int index : {0, 1}) {
            const WORD second = index == 0 ? c.firstSecond : c.secondSecond;
            CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, index);
            entry.Set(ext_fall_back_field::kSecondSegment, second != 0 ? 1 : 0);
            entry.SetSecondPolicyId(second);
        }
        EXPECT_EQ(SellEntryIdsClash(item, true), c.clash) << c.name;
        EXPECT_EQ(SellEntryRefusal(item, true), c.clash ? kClashingSellIdsText : "") << c.name;
        // Sent whole, the order still holds two extended fall-back entries.
        EXPECT_EQ(SellEntryRefusal(item, false), "扩展回落卖出条件只能有一个") << c.name;
    }
}

}  // namespace
