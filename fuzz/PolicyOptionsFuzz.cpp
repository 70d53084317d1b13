// The option blocks of the policy records the conditional-order server sends back, merged into
// an order as the order manager rebuilds server groups.
//
// Input: one byte of switches (bits 0-1: a buy, stock-sell, reverse-repo or other group; bit
// 2: a Shenzhen record, else Shanghai), the policy type (u16), the announced block count (u16),
// the cost and the previous close (u32 each), then the option bytes. The same record is
// merged three times into one order. A run that a plain reading finds malformed must fail a
// stock sell with the length text; a condition table never holds more than its limit.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"
#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "FuzzInput.h"
#include "support/StubPolicyGroupMaker.h"

#include <string>

namespace {

// Read independently of the engine: every head and body inside the data, no empty body, no
// known body shorter than its layout, nothing after the last block.
bool RunIsWhole(std::span<const std::uint8_t> options, std::size_t blocks)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < blocks; ++i) {
        if (options.size() - at < kOptionHeadSize)
            return false;
        const WORD type = static_cast<WORD>(options[at] | options[at + 1] << 8);
        const std::size_t length = options[at + 2] | options[at + 3] << 8;
        if (length == 0 || length < GetOptionBodyLength(type) || options.size() - at - kOptionHeadSize < length)
            return false;
        at += kOptionHeadSize + length;
    }
    return at == options.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput in(data, size);
    const std::uint8_t switches = in.Byte();
    STavroPolicyItem record;
    record.policyClass = in.U16();
    record.blockCount = in.U16();
    STavroPolicyGroupItem groupRecord;
    groupRecord.buyCostPrice = in.U32();
    record.refPrice = in.U32();
    record.policyId = 99;
    record.qty = 1000;
    record.market = (switches & 4) != 0 ? '0' : '1';
    record.stockCode = "600000";
    const auto options = in.Rest();
    record.options.assign(options.begin(), options.end());

    SPolicyGroup group;
    const int path = switches & 3;
    group.Set(policy_group_field::kDirection, static_cast<WORD>(path == 0 ? 0 : 1));
    group.Set(policy_group_field::kGroupKind, static_cast<BYTE>(path == 2 ? 1 : path == 3 ? 7 : 0));
    const bool whole = !record.options.empty() && RunIsWhole(record.options, record.blockCount);

    STradeSignalItem item;
    const CStubPolicyGroupMaker maker;
    for (int round = 0; round < 3; ++round) {
        std::string error;
        const bool merged = maker.ParsePolicyOptions(item, &group, &groupRecord, &record, error);
        if (path == 1 && !whole)
            CALVOX_FUZZ_CHECK(!merged);
        if (!whole && !record.options.empty() && path != 3)
            CALVOX_FUZZ_CHECK(error == "条件单参数数据长度错误");
        if (path != 1)  // buy, reverse-repo and other records merge what they can
            CALVOX_FUZZ_CHECK(merged == !record.options.empty());
    }
    for (int condition = 1; condition <= kSellConditionKinds; ++condition) {
        const auto kind = *SellConditionFromNumber(condition);
        const int limit =
            kind == ESellCondition::FallBack1 || kind == ESellCondition::FallBack2 || kind == ESellCondition::FallBack3
                ? 5
                : 2;
        CALVOX_FUZZ_CHECK(item.CondCount(kind) <= limit);
    }
    return 0;
}
