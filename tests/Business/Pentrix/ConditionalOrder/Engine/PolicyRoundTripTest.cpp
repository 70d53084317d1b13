/*
 * Sends generated orders through record assembly and back, and expects the parsed order to match
 * the one sent. GeneratedOrder draws an order from a seeded generator, the stub maker builds the
 * records, Reparsed reads a record and parses it into a new order, and the Expect helpers compare
 * fields. The parser also works on a group: the repo test sets its direction and kind beforehand,
 * and the buy test reads the draw-down settings from it afterwards.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "support/StubPolicyGroupMaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The field names below are this file's own: another source compiled in the same unit
// may name another record's fields alike.
namespace policy_round_trip_test_names {

using namespace signal_item_field;

// Position whose orders carry a price range and an offset; the generator and the buy test both
// branch on it.
constexpr BYTE kRiseAdd = 200;

// Values are drawn from the caller's generator in statement order, so adding or moving a draw
// changes the orders that follow. A sell order is a repo order here and returns before the buy
// fields are set.
STradeSignalItem GeneratedOrder(std::mt19937& random, WORD no, bool buy, BYTE position, WORD dependsOn)
{
    const auto between = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    STradeSignalItem item;
    item.Set(kTradeDate, 20261215);
    item.Set(kGroupId, static_cast<std::int32_t>(between(1, 99999999)));
    item.Set(kItemNo, DWORD{no});
    item.Set(kSignalId, between(1, INT64_MAX));
    item.Set(kSignalGroupId, between(1, INT64_MAX));
    item.SetText(kSecuid, "A" + std::to_string(between(100000000, 999999999)));
    item.SetText(kMarket, between(0, 1) == 0 ? "0" : "1");
    item.SetText(kStockCode, std::to_string(between(600000, 609999)));
    item.Set(kTimeBegin, DWORD{93000});
    item.Set(kTimeEnd, static_cast<DWORD>(between(100000, 145700)));
    item.Set(kIsBuy, DWORD{buy ? 1u : 0u});
    item.Set(kPositionType, position);
    item.Set(kDependPolicyId, dependsOn);
    if (!buy) {
        item.Set(kItemKind, BYTE{1});
        item.Set(repo_field::kSellQty, between(1, 100000));
        item.Set(repo_field::kSellPrice, between(1000, 99999));
        return item;
    }
    // Whole hundreds from 100 to 100,000. With the highest price of 2,000,000 the amount reaches
    // 200,000,000,000, which needs 64 bits.
    const std::int64_t qty = between(1, 1000) * 100;
    const std::int64_t price = between(10000, 2000000);
    item.Set(buy_field::kOrderQty, qty);
    item.Set(buy_field::kOrderPrice, price);
    item.Set(buy_field::kOrderAmount, price * qty);
    item.Set(buy_field::kPreClose, between(100, 20000) * 100);
    if (position == kRiseAdd) {
        item.Set(buy_field::kRangeLowPrice, price - 1000);
        item.Set(buy_field::kRangeHighPrice, price + 1000);
        const std::int64_t offset = between(0, 500);
        // A zero offset takes direction 1 without a further draw, so zero with direction 0 is
        // never generated; an offset of 250 can get either direction.
        item.Set(buy_field::kPriceFloatDir, static_cast<BYTE>(offset == 0 || between(0, 1) == 1 ? 1 : 0));
        item.Set(buy_field::kPriceFloat, offset);
    }
    return item;
}

// The order rebuilt from its own records, as the order manager rebuilds a server group.
STradeSignalItem Reparsed(const std::vector<BYTE>& bytes, SPolicyGroup& group)
{
    STavroPolicyItem record;
    std::size_t consumed = 0;
    // Non-fatal checks, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(ReadTavroPolicyItem(bytes, record, consumed));
    STavroPolicyGroupItem groupRecord;
    STradeSignalItem item;
    std::string error;
    EXPECT_TRUE(CStubPolicyGroupMaker().ParsePolicyOptions(item, &group, &groupRecord, &record, error));
    EXPECT_EQ(error, "");
    return item;
}

template <class Field>
void ExpectSame(const STradeSignalItem& parsed, const STradeSignalItem& sent, Field field, const char* name)
{
    EXPECT_EQ(parsed.Get(field), sent.Get(field)) << name;
}

void ExpectCommonFields(const STradeSignalItem& parsed, const STradeSignalItem& sent)
{
    // A braced list like this compiles only while its constants share one type, so a field of
    // another type needs its own line below.
    for (auto field : {kTradeDate, kTimeBegin, kTimeEnd, kIsBuy})
        ExpectSame(parsed, sent, field, "head word");
    ExpectSame(parsed, sent, kGroupId, "group id");
    ExpectSame(parsed, sent, kSignalId, "signal id");
    ExpectSame(parsed, sent, kSignalGroupId, "signal group id");
    ExpectSame(parsed, sent, kDependPolicyId, "dependency");
    ExpectSame(parsed, sent, kPositionType, "position");
    EXPECT_EQ(parsed.ItemNo(), sent.ItemNo());
    for (auto field : {kSecuid, kMarket, kStockCode})
        EXPECT_EQ(parsed.Text(field), sent.Text(field));
}

// Generated buy orders of every position, with and without a dependency, in groups of two
// codes (so each carries its own price line), with the draw-down check.
TEST(PolicyRoundTrip, BuyOrdersSurviveAssemblyAndParsing)
{
    // The fixed seed repeats the same orders on every run with the same standard library, and the
    // trace names the round that failed.
    std::mt19937 random(36);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Four positions against a dependency in every third round cover each pairing within 12
        // rounds: round 3 has position 200 depending on order 2, round 7 the same position without
        // a dependency.
        const BYTE position = std::array<BYTE, 4>{1, 2, 3, kRiseAdd}[round % 4];
        const std::vector<STradeSignalItem> items = {GeneratedOrder(random, 1, true, position, round % 3 == 0 ? 2 : 0),
                                                     GeneratedOrder(random, 2, true, 1, 0)};
        CTradePolicyGroupMaker::Records records;
        std::string error;
        ASSERT_NE(CStubPolicyGroupMaker().BuildBuyPolicies(items, records, error, true, 7.5f, false), 0u) << error;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Each record gets a new group, so the draw-down values checked below can only come
            // from this record.
            SPolicyGroup group;  // a buy group
            const STradeSignalItem parsed = Reparsed(records[i], group);
            const STradeSignalItem& sent = items[i];
            ExpectCommonFields(parsed, sent);
            // The item number travels as the policy id, so it has to come back in both places.
            EXPECT_EQ(parsed.Get(buy_field::kBuyPolicyId), sent.ItemNo());
            ExpectSame(parsed, sent, buy_field::kOrderQty, "quantity");
            ExpectSame(parsed, sent, buy_field::kPreClose, "previous close");
            const BYTE sentPosition = sent.Get(kPositionType);
            if (sentPosition == kRiseAdd) {
                ExpectSame(parsed, sent, buy_field::kRangeLowPrice, "range low");
                ExpectSame(parsed, sent, buy_field::kRangeHighPrice, "range high");
                ExpectSame(parsed, sent, buy_field::kPriceFloatDir, "offset sign");
                ExpectSame(parsed, sent, buy_field::kPriceFloat, "offset");
            } else {
                ExpectSame(parsed, sent, buy_field::kOrderPrice, "price");
                ExpectSame(parsed, sent, buy_field::kOrderAmount, "amount");
            }
            // The second order has position 1 in every round, so the draw-down settings are
            // checked each time. The tolerance accepts a percentage that comes back slightly
            // rounded.
            if (sentPosition == 1) {
                EXPECT_EQ(group.Get(policy_group_field::kCheckDrawDown), 1);
                EXPECT_NEAR(group.Get(policy_group_field::kDrawDownPercent), 7.5f, 0.01f);
            }
        }
    }
}

TEST(PolicyRoundTrip, RepoOrdersSurviveAssemblyAndParsing)
{
    std::mt19937 random(150);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The dependency runs the other way from the buy test: in even rounds order 2 depends on
        // order 1, in odd rounds neither depends on the other.
        const std::vector<STradeSignalItem> items = {GeneratedOrder(random, 1, false, 1, 0),
                                                     GeneratedOrder(random, 2, false, 2, round % 2 == 0 ? 1 : 0)};
        CTradePolicyGroupMaker::Records records;
        std::string error;
        ASSERT_NE(CStubPolicyGroupMaker().BuildRepoSellPolicies(items, records, error, false), 0u) << error;
        for (std::size_t i = 0; i < items.size(); ++i) {
            SPolicyGroup group;
            // A new group is a buy group, so direction and kind must be set before parsing. Kind 1
            // is also the item kind GeneratedOrder gives its sell orders.
            group.Set(policy_group_field::kDirection, WORD{1});
            group.Set(policy_group_field::kGroupKind, BYTE{1});
            const STradeSignalItem parsed = Reparsed(records[i], group);
            ExpectCommonFields(parsed, items[i]);
            EXPECT_EQ(parsed.Get(repo_field::kRepoPolicyId), items[i].ItemNo());
            ExpectSame(parsed, items[i], repo_field::kSellQty, "quantity");
            ExpectSame(parsed, items[i], repo_field::kSellPrice, "rate");
            ExpectSame(parsed, items[i], kItemKind, "kind");
        }
    }
}

}  // namespace policy_round_trip_test_names

}  // namespace
