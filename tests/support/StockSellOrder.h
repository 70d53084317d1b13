#pragma once

// The stock sell order the sell-side tests and benchmark start from.
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

// A stock sell order bought at 10.00 the day before the trade date, previous close 10.1234, with a limit take-profit
// method and a five-level stop-loss method; no condition yet.
inline STradeSignalItem StockSellOrder(const char* market)
{
    using namespace signal_item_field;
    STradeSignalItem item;
    item.Set(kTradeDate, DWORD{20261215});
    item.Set(kGroupId, 93010515);
    item.Set(kSignalId, std::int64_t{0x1122334455667788});
    item.Set(kSignalGroupId, std::int64_t{77});
    item.SetText(kSecuid, "A123456789");
    item.SetText(kMarket, market);
    item.SetText(kStockCode, market[0] == '1' ? "600000" : "000001");
    item.Set(kTimeBegin, DWORD{93000});
    item.Set(kTimeEnd, DWORD{145700});
    item.Set(kHoldType, WORD{2});
    using namespace stock_sell_field;
    item.Set(kSellQty, std::int64_t{1000});
    item.Set(kBuyCostPrice, std::int64_t{100000});
    item.Set(kBuyDate, DWORD{20261214});
    item.Set(kBuyTime, DWORD{20261214});
    item.Set(kBuyTimeHhmmss, DWORD{104500});
    item.Set(kPreClose, std::int64_t{101234});
    item.Set(kPriceRangeLowRate, -500);
    item.Set(kPriceRangeHighRate, 800);
    item.Set(kPriceRangeTime, DWORD{143000});
    item.Set(take_profit_method_field::kOrderType, WORD{10});
    return item;
}

// The order with two enabled entries of the stop-loss and the first fall-back, each with its own
// policy id and a line or rise of 300 plus its index: four records of one order.
inline STradeSignalItem StockSellOrderOfFourRecords(const char* market)
{
    STradeSignalItem item = StockSellOrder(market);
    for (const ESellCondition condition : {ESellCondition::StopLoss, ESellCondition::FallBack1}) {
        for (int i = 0; i < 2; ++i) {
            CSellConditionEntry entry = item.Entry(condition, i);
            entry.Set(cond_entry_field::kEnabled, DWORD{1});
            entry.SetPolicyId(SellPolicyId(condition, i));
            entry.Set(RecordField<std::int32_t>{4}, 300 + i);
        }
        item.SetCondCount(condition, 2);
    }
    return item;
}
