// The conditional orders' sell side both ways: the records of one stock sell order with all
// seven conditions (five entries in each fall-back table, two in the others, as many as the
// server gives back) assembled and merged back into an order, beside copying the same records
// (the same bytes in as many new buffers) in the same run. A server group is rebuilt this way
// at every refresh.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

#include "BaselineReporter.h"
#include "support/StockSellOrder.h"
#include "support/StubPolicyGroupMaker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

STradeSignalItem SevenConditionOrder()
{
    STradeSignalItem item = StockSellOrder("1");
    item.Set(take_profit_method_field::kLimitRepost, 1);
    item.Set(stop_loss_method_field::kSHRepost, 1);
    for (int kind = 1; kind <= kSellConditionKinds; ++kind) {
        const ESellCondition condition = *SellConditionFromNumber(kind);
        const bool fallBack = condition == ESellCondition::FallBack1 || condition == ESellCondition::FallBack2 ||
                              condition == ESellCondition::FallBack3;
        const int entries = fallBack ? 5 : 2;
        for (int i = 0; i < entries; ++i) {
            CSellConditionEntry e = item.Entry(condition, i);
            e.Set(cond_entry_field::kEnabled, DWORD{1});
            e.SetPolicyId(SellPolicyId(condition, i));
            e.Set(RecordField<std::int32_t>{4}, 300 + i);
            e.Set(RecordField<std::int32_t>{8}, 900 + i);
            e.Set(RecordField<std::int32_t>{12}, 100 + i);
            e.Set(RecordField<std::int32_t>{16}, 50 + i);
        }
        item.SetCondCount(condition, entries);
    }
    return item;
}

std::size_t RoundTrip(const CTradePolicyGroupMaker& maker, const STradeSignalItem& order,
                      CTradePolicyGroupMaker::Records& records, STradeSignalItem& parsed, std::string& error)
{
    const std::size_t bytes = maker.BuildSellPolicies(order, records, error);
    SPolicyGroup group;
    group.Set(policy_group_field::kDirection, WORD{1});
    STavroPolicyGroupItem groupRecord;
    groupRecord.buyCostPrice = order.Get(stock_sell_field::kBuyCostPrice);
    parsed = STradeSignalItem{};
    std::vector<STavroPolicyItem> read(records.size());
    std::vector<const STavroPolicyItem*> policies;
    policies.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::size_t consumed = 0;
        if (!ReadTavroPolicyItem(records[i], read[i], consumed))
            return 0;
        policies.push_back(&read[i]);
    }
    return maker.ParseOrderPolicies(parsed, group, groupRecord, policies, error) ? bytes : 0;
}

void BM_SellRoundTrip(benchmark::State& state)
{
    const STradeSignalItem order = SevenConditionOrder();
    const CStubPolicyGroupMaker maker;
    CTradePolicyGroupMaker::Records records;
    STradeSignalItem parsed;
    std::string error;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = RoundTrip(maker, order, records, parsed, error);
        benchmark::DoNotOptimize(parsed.Bytes().data());
    }
    if (bytes == 0)
        state.SkipWithError(error.c_str());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["records"] = static_cast<double>(records.size());
    state.SetItemsProcessed(state.iterations());
}

// The baseline: the same records copied into as many new buffers.
void BM_CopySellRecords(benchmark::State& state)
{
    CTradePolicyGroupMaker::Records built;
    std::string error;
    const std::size_t bytes = CStubPolicyGroupMaker().BuildSellPolicies(SevenConditionOrder(), built, error);
    for (auto _ : state) {
        CTradePolicyGroupMaker::Records copy = built;
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_SellRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopySellRecords)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_SellRoundTrip", "BM_CopySellRecords",
                               [](double measured, double baseline, const char*) {
                                   std::printf("seven-condition sell order: %.2f us per round trip, %.1f x copying "
                                               "its records (at most 10 required)\n",
                                               measured, measured / baseline);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
