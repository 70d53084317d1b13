// The conditional orders' sell side both ways: the records of one stock sell order with all
// seven conditions (five entries in each fall-back table, two in the others, as many as the
// server gives back) assembled and merged back into an order, beside copying the same records
// (the same bytes in as many new buffers) in the same run. A server group is rebuilt this way
// at every refresh. Run one after the other, the two can meet the machine at different speeds
// (a virtual machine's moved their ratio by up to 2x from run to run), so they are also taken
// in turns in one benchmark, a block of each in every iteration, and its ratio is the pass line.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellOrderMethodField.h"

#include "BaselineReporter.h"
#include "ThreadClock.h"
#include "support/StockSellOrder.h"
#include "support/StubPolicyGroupMaker.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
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

// The clocks a block is read by: the wall's and the thread's processor time, in seconds.
struct SClocks {
    double wall = 0;
    double processor = 0;
    static SClocks Now()
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
                ThreadSeconds()};
    }
};

// The round trip and its baseline in turns: each iteration times a block of round trips, then a
// block of copies, so a change of the machine's speed during the run moves both sides alike.
// The iteration's time is the round trips'; the counters give both sides and their ratios.
void BM_SellRoundTripBesideCopy(benchmark::State& state)
{
    constexpr int kBlock = 64;
    const STradeSignalItem order = SevenConditionOrder();
    const CStubPolicyGroupMaker maker;
    CTradePolicyGroupMaker::Records records;
    STradeSignalItem parsed;
    std::string error;
    CTradePolicyGroupMaker::Records built;
    (void)maker.BuildSellPolicies(order, built, error);
    std::size_t bytes = 0;
    SClocks trip;
    SClocks copy;
    for (auto _ : state) {
        const SClocks start = SClocks::Now();
        for (int i = 0; i < kBlock; ++i) {
            bytes = RoundTrip(maker, order, records, parsed, error);
            benchmark::DoNotOptimize(parsed.Bytes().data());
        }
        const SClocks between = SClocks::Now();
        for (int i = 0; i < kBlock; ++i) {
            CTradePolicyGroupMaker::Records copied = built;
            benchmark::DoNotOptimize(copied.data());
        }
        const SClocks end = SClocks::Now();
        trip.wall += between.wall - start.wall;
        trip.processor += between.processor - start.processor;
        copy.wall += end.wall - between.wall;
        copy.processor += end.processor - between.processor;
        state.SetIterationTime((between.wall - start.wall) / kBlock);
        if (bytes == 0)
            break;
    }
    if (bytes == 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double trips = static_cast<double>(state.iterations()) * kBlock;
    state.counters["round_trip_us"] = trip.wall / trips * 1e6;
    state.counters["copy_us"] = copy.wall / trips * 1e6;
    state.counters["ratio"] = trip.wall / copy.wall;
    state.counters["processor_ratio"] = trip.processor / copy.processor;
}

}  // namespace

BENCHMARK(BM_SellRoundTripBesideCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SellRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopySellRecords)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_SellRoundTrip", "BM_CopySellRecords",
                               [](double measured, double baseline, const char*) {
                                   std::printf("seven-condition sell order, one after the other: %.2f us per round "
                                               "trip, %.1f x copying its records (a second figure)\n",
                                               measured, measured / baseline);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The pass line is the ratio taken in turns, which a change of the machine's speed moves alike
    // on both sides.
    const std::optional<double> trip = reporter.Counter("BM_SellRoundTripBesideCopy/manual_time", "round_trip_us");
    const std::optional<double> ratio = reporter.Counter("BM_SellRoundTripBesideCopy/manual_time", "ratio");
    const std::optional<double> processor =
        reporter.Counter("BM_SellRoundTripBesideCopy/manual_time", "processor_ratio");
    if (trip && ratio && processor)
        std::printf("seven-condition sell order and its copy taken in turns: %.2f us per round trip, %.2f x copying "
                    "its records, %.2f x by processor time (at most 10 required)\n",
                    *trip, *ratio, *processor);
    benchmark::Shutdown();
    return 0;
}
