#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"

#include <algorithm>

using namespace tavro_policy_field;

namespace {

constexpr BYTE kMarker94Value = 9;
constexpr BYTE kMarkedClassValue = 18;

bool IsWithinLimits(WORD blockCount, std::size_t optionBytes)
{
    return blockCount >= 1 && blockCount <= kMaxPolicyOptionBlocks && optionBytes <= kMaxPolicyOptionBytes;
}

}  // namespace

WORD PolicyIdTimes100(WORD policyId)
{
    return static_cast<WORD>(policyId * 100u);
}

BYTE PolicyClassMarker(WORD policyClass)
{
    switch (policyClass) {
    case 40:
    case 50:
    case 80:
    case 90:
    case 110:
    case 120:
    case 130:
    case 140: return kMarkedClassValue;
    default: return 0;
    }
}

bool AppendTavroPolicyItem(const STavroPolicyItem& item, std::vector<BYTE>& out)
{
    return AppendTavroPolicyRecord(item, item.blockCount, item.options, out);
}

bool AppendTavroPolicyRecord(const STavroPolicyItem& item, WORD blockCount, std::span<const BYTE> options,
                             std::vector<BYTE>& out)
{
    if (!IsWithinLimits(blockCount, options.size()))
        return false;
    const std::size_t start = out.size();
    out.resize(start + kTavroPolicyItemHeadSize, BYTE{0});
    const std::span<BYTE> head(out.data() + start, kTavroPolicyItemHeadSize);
    SetField(head, kSignalId, item.signalId);
    SetField(head, kSignalGroupId, item.signalGroupId);
    SetField(head, kTradeDate, item.tradeDate);
    SetField(head, kGroupId, item.groupId);
    SetField(head, kIsBuy, item.isBuy);
    SetField(head, kPolicyId, item.policyId);
    SetField(head, kTimeBegin, item.timeBegin);
    SetField(head, kTimeEnd, item.timeEnd);
    SetField(head, kCategory, item.category);
    SetField(head, kPolicyIdX100, PolicyIdTimes100(item.policyId));
    SetTextField(head, kSecuid, item.secuid);
    SetField(head, kMarket, item.market);
    SetTextField(head, kStockCode, item.stockCode);
    SetField(head, kQty, item.qty);
    SetField(head, kRefPrice, item.refPrice);
    SetField(head, kNotDue, item.notDue);
    SetField(head, kPolicyClass, item.policyClass);
    SetField(head, kBlockCount, blockCount);
    SetField(head, kOptionLength, static_cast<DWORD>(options.size()));
    SetField(head, kMarker94, kMarker94Value);
    SetField(head, kMarker95, PolicyClassMarker(item.policyClass));
    SetTextField(head, kMarketText, item.marketText);
    out.insert(out.end(), options.begin(), options.end());
    return true;
}

bool ReadTavroPolicyItem(std::span<const BYTE> in, STavroPolicyItem& out, std::size_t& consumed)
{
    consumed = 0;
    if (in.size() < kTavroPolicyItemHeadSize)
        return false;
    const WORD blockCount = GetField(in, kBlockCount);
    const DWORD optionBytes = GetField(in, kOptionLength);
    if (!IsWithinLimits(blockCount, optionBytes) || in.size() - kTavroPolicyItemHeadSize < optionBytes)
        return false;
    STavroPolicyItem item;
    item.signalId = GetField(in, kSignalId);
    item.signalGroupId = GetField(in, kSignalGroupId);
    item.tradeDate = GetField(in, kTradeDate);
    item.groupId = GetField(in, kGroupId);
    item.isBuy = GetField(in, kIsBuy);
    item.policyId = GetField(in, kPolicyId);
    item.timeBegin = GetField(in, kTimeBegin);
    item.timeEnd = GetField(in, kTimeEnd);
    item.category = GetField(in, kCategory);
    item.secuid = GetTextField(in, kSecuid);
    item.market = GetField(in, kMarket);
    item.stockCode = GetTextField(in, kStockCode);
    item.qty = GetField(in, kQty);
    item.refPrice = GetField(in, kRefPrice);
    item.notDue = GetField(in, kNotDue);
    item.policyClass = GetField(in, kPolicyClass);
    item.blockCount = blockCount;
    item.marketText = GetTextField(in, kMarketText);
    const auto options = in.subspan(kTavroPolicyItemHeadSize, optionBytes);
    item.options.assign(options.begin(), options.end());
    out = std::move(item);
    consumed = kTavroPolicyItemHeadSize + optionBytes;
    return true;
}
