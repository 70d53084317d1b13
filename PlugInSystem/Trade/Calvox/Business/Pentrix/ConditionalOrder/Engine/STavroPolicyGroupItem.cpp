/*
 * Converts the server's head of a group between its packed 145-byte form and its struct. Writing
 * always produces the full head, while reading also accepts the shorter part that a group list
 * entry carries. The values pass through unscaled and unchecked, so scaling and validity are the
 * caller's concern.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"

#include <algorithm>

void WriteTavroPolicyGroupItem(const STavroPolicyGroupItem& item, std::span<BYTE, kTavroPolicyGroupItemSize> out)
{
    using namespace tavro_group_field;
    // Bytes 100 to 124 and 133 to 144 belong to no field, and this fill is what makes them zero.
    std::fill(out.begin(), out.end(), BYTE{0});
    SetField(out, kSignalGroupId, item.signalGroupId);
    SetField(out, kTradeDate, item.tradeDate);
    SetField(out, kGroupId, item.groupId);
    SetField(out, kFundAccount, item.fundAccount);
    SetTextField(out, kBranch, item.branch);
    // One byte here against a WORD in the group header, so only signal types up to 255 fit.
    SetField(out, kSignalType, item.signalType);
    SetField(out, kIsBuy, item.isBuy);
    SetField(out, kTimeBegin, item.timeBegin);
    SetField(out, kTimeEnd, item.timeEnd);
    // Goes out as held, already multiplied by 10000; scaling it again here would send 10000 times
    // the funds.
    SetField(out, kFunds, item.funds);
    SetField(out, kMarket, item.market);
    SetTextField(out, kStockCode, item.stockCode);
    SetField(out, kSellQty, item.sellQty);
    SetField(out, kBuyCostPrice, item.buyCostPrice);
    SetField(out, kBuyDate, item.buyDate);
    SetField(out, kBaseRangeHighPrice, item.baseRangeHighPrice);
    SetField(out, kCompletionPercent, item.completionPercent);
    // A new item holds 0 in both creation fields, and they are written all the same, so an item
    // read from the server keeps its date and time when it is written again.
    SetField(out, kCreateDate, item.createDate);
    SetField(out, kCreateTime, item.createTime);
    SetField(out, kMaxOrderFailedCount, item.maxOrderFailedCount);
    SetField(out, kIsRepo, item.isRepo);
    // This field and the next start at byte 125, just past the listed part, so they reach the
    // add-group request but not a list entry.
    SetField(out, kRecordCount, item.recordCount);
    SetField(out, kWithdraw, item.withdraw);
}

bool ReadTavroPolicyGroupItem(std::span<const BYTE> in, STavroPolicyGroupItem& out)
{
    using namespace tavro_group_field;
    // The minimum is the listed 125 bytes, not the full 145, so success does not prove that the
    // whole head was there.
    if (in.size() < kListedPart)
        return false;
    in = in.first(std::min(in.size(), kTavroPolicyGroupItemSize));
    STavroPolicyGroupItem item;
    item.signalGroupId = GetField(in, kSignalGroupId);
    item.tradeDate = GetField(in, kTradeDate);
    item.groupId = GetField(in, kGroupId);
    item.fundAccount = GetField(in, kFundAccount);
    item.branch = GetTextField(in, kBranch);
    item.signalType = GetField(in, kSignalType);
    item.isBuy = GetField(in, kIsBuy);
    item.timeBegin = GetField(in, kTimeBegin);
    item.timeEnd = GetField(in, kTimeEnd);
    item.funds = GetField(in, kFunds);
    item.market = GetField(in, kMarket);
    item.stockCode = GetTextField(in, kStockCode);
    item.sellQty = GetField(in, kSellQty);
    item.buyCostPrice = GetField(in, kBuyCostPrice);
    item.buyDate = GetField(in, kBuyDate);
    item.baseRangeHighPrice = GetField(in, kBaseRangeHighPrice);
    item.completionPercent = GetField(in, kCompletionPercent);
    item.createDate = GetField(in, kCreateDate);
    item.createTime = GetField(in, kCreateTime);
    item.maxOrderFailedCount = GetField(in, kMaxOrderFailedCount);
    item.isRepo = GetField(in, kIsRepo);
    // With only the listed part given, 0 here means the count was not sent, not that the group has
    // no policy records.
    item.recordCount = GetField(in, kRecordCount);
    item.withdraw = GetField(in, kWithdraw);
    // Assigned only after every field is read, so the refused short input above leaves out
    // unchanged.
    out = item;
    return true;
}
