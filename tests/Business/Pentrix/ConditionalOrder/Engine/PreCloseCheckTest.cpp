/*
 * Checks when an order's previous close gets a group refused, and with which text. Each row places
 * its order second in a group of two, pairs the group with a source of dates, open flag and market
 * price, and compares the refusal. Orders hold prices x10,000, so 100100 stands for 10.01.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/PreCloseCheck.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr DWORD kDate = 20261215;

// The same market price is returned for every code and date; 0.0 acts out having none.
SPreCloseSource Open(float market)
{
    return {kDate, kDate, true, [market](std::string_view, DWORD) { return market; }};
}

TEST(PreCloseCheck, ComparesWithTheMarketWhileSubmittingTodayElseNeedsAValue)
{
    struct SRow {
        const char* name;
        BYTE kind;
        DWORD groupDate;
        bool buy;
        std::int64_t preClose;  // x10,000
        SPreCloseSource source;
        std::optional<std::string> refusal;
    };
    SPreCloseSource closed = Open(10.0f);
    closed.submitOpen = false;
    SPreCloseSource tomorrow = Open(10.0f);
    tomorrow.submitDate = tomorrow.currentTradeDate + 1;
    // Against a market of 10.0, 100080 is 0.008 off and passes, while 100100 is 0.01 off and is
    // refused. Where no comparison with the market applies, the refused rows are those with a zero
    // value.
    const SRow rows[] = {
        {"within 0.009 of the market", 0, kDate, true, 100080, Open(10.0f), std::nullopt},
        {"0.01 off the market", 0, kDate, true, 100100, Open(10.0f), kWrongPreCloseText},
        {"a sell order's own field", 0, kDate, false, 100100, Open(10.0f), kWrongPreCloseText},
        {"not dated for the submit date", 0, kDate + 1, true, 0, Open(10.0f), std::nullopt},
        {"reverse repo", 1, kDate, true, 0, Open(10.0f), std::nullopt},
        {"submitting closed, none entered", 0, kDate, true, 0, closed, kEnterPreCloseText},
        {"submitting closed, one entered", 0, kDate, true, 1, closed, std::nullopt},
        {"a later submit date, none entered", 0, kDate + 1, true, 0, tomorrow, kEnterPreCloseText},
        {"no market value, one entered", 0, kDate, true, 112500, Open(0.0f), std::nullopt},
        {"no market value, none entered", 0, kDate, true, 0, Open(0.0f), kEnterPreCloseText},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        STradeSignalItem item = row.buy ? BuyItem("600000", 100000, 100) : SellItem("600000");
        item.Set(row.buy ? buy_field::kPreClose : stock_sell_field::kPreClose, row.preClose);
        SPolicyGroup group = Group(row.buy ? 0 : 1, 5, row.groupDate, {BuyItem("000001", 100000, 100), item});
        // In the buy rows this first order passes both rules, being equal to the market and not
        // zero, so a refusal there must come from the second order.
        group.Item(0)->Set(buy_field::kPreClose, 100000);
        group.Set(policy_group_field::kGroupKind, row.kind);
        EXPECT_EQ(PreCloseRefusal(group, row.source), row.refusal);
    }
}

}  // namespace
