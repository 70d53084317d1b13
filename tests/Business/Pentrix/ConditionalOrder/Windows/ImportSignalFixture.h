/*
 * Supplies the passing buy and sell orders, the lookups the import checks ask, and a fake server
 * client for tests of the importer. SetCommon fills what both sides share, then BuySignal and
 * SellSignal add their own fields. The parts depend on each other: the order dates must be trading
 * days by Lookups, and the amounts must satisfy the checks exactly.
 */
#pragma once

// Orders from the market-data client that pass every import check, to be spoiled one field at
// a time by the tests.
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImporter.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ImportSignalChecks.h"

#include <functional>
#include <set>
#include <string>

namespace import_fixture {

inline constexpr DWORD kTradeDate = 20240603;  // a Monday
// The Friday before kTradeDate. It has to be a trading day and earlier than the trade date, or
// every sell order built here would be refused.
inline constexpr DWORD kBuyDate = 20240531;

inline SImportCheckLookups Lookups(std::set<std::string> refusedCodes = {})
{
    SImportCheckLookups lookups;
    // The set is captured by copy because the lookups live on after the parameter is gone.
    lookups.isCodeAllowed = [refusedCodes](std::string_view code, bool) {
        return refusedCodes.count(std::string(code)) == 0;
    };
    // Only the weekend between the two order dates is closed; any other number counts as a trading
    // day.
    lookups.isTradingDay = [](DWORD date) { return date != 20240601 && date != 20240602; };
    return lookups;
}

inline void SetCommon(STradeSignalItem& item, const char* code, const char* name)
{
    item.Set(signal_item_field::kTradeDate, kTradeDate);
    item.Set(signal_item_field::kSignalId, 11);
    item.Set(signal_item_field::kSignalGroupId, 22);
    item.Set(signal_item_field::kHoldType, 2);
    item.SetText(signal_item_field::kStockCode, code);
    item.SetText(signal_item_field::kStockName, name);
    item.Set(signal_item_field::kTimeBegin, 93000);
    item.Set(signal_item_field::kTimeEnd, 150000);
}

inline STradeSignalItem BuySignal(const char* code = "600000", std::int64_t qty = 1000, std::int64_t price = 100050)
{
    STradeSignalItem item;
    SetCommon(item, code, "浦发银行");
    item.Set(signal_item_field::kIsBuy, 1);
    item.Set(buy_field::kOrderQty, qty);
    item.Set(buy_field::kOrderPrice, price);
    // Exactly price times quantity, the smallest amount the buy check accepts: 100,050,000 with
    // the defaults. A test that raises price or quantity afterwards must raise this too.
    item.Set(buy_field::kOrderAmount, qty * price);
    item.Set(buy_field::kPreClose, price);
    return item;
}

// A stock sell order with one stop-loss entry and the stop-loss quote block in use.
inline STradeSignalItem SellSignal(const char* code = "000001")
{
    // The base range high is left unset, so a test that enables a fall-back condition has to fill
    // it in first.
    STradeSignalItem item;
    SetCommon(item, code, "平安银行");
    item.Set(stock_sell_field::kSellQty, 500);
    item.Set(stock_sell_field::kBuyCostPrice, 120000);
    item.Set(stock_sell_field::kBuyDate, kBuyDate);
    item.Set(stop_loss_method_field::kSHRepost, 1);
    item.Set(stop_loss_method_field::kRepostSeconds, 60);
    item.Set(stop_loss_method_field::kRepostFillRatio, 5000);
    (void)item.SetCondCount(ESellCondition::StopLoss, 1);
    auto entry = item.Entry(ESellCondition::StopLoss, 0);
    entry.Set(cond_entry_field::kEnabled, 1);
    entry.Set(stop_loss_field::kLine, 500);
    return item;
}

// A server client that refuses a policy without quantity and takes every other as the order
// makeItem gives for it, in the head's group.
inline SServerPolicyParts FakeServer(std::function<STradeSignalItem(const STavroPolicyItem&)> makeItem)
{
    SServerPolicyParts server;
    server.checkPolicy = [](const STavroPolicyItem& policy, const STavroPolicyGroupItem&, std::string& text) {
        if (policy.qty > 0)
            return true;
        text = "委托数量为零";
        return false;
    };
    server.parseOptions = [makeItem](STradeSignalItem& item, SPolicyGroup&, const STavroPolicyGroupItem& head,
                                     std::span<const STavroPolicyItem* const> policies, std::string&) {
        // Each policy overwrites the item, so the last one wins when several are passed.
        for (const STavroPolicyItem* policy : policies) {
            item = makeItem(*policy);
            // Group and date are set after makeItem, because the assignment replaces the whole
            // item and would wipe them.
            item.Set(signal_item_field::kGroupId, head.groupId);
            item.Set(signal_item_field::kTradeDate, head.tradeDate);
        }
        return true;
    };
    return server;
}

}  // namespace import_fixture
