// The conditional orders' buy assembly: the policy records of one 15-order buy group (five
// codes, each with a first position under the draw-down check, an add-on and a rise-add
// order), beside copying the same records (the same bytes in as many new buffers) in the same
// run. A one-key submit assembles every group it sends.
#include "Business/Pentrix/ConditionalOrder/Engine/CTradePolicyGroupMaker.h"

#include "BaselineReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Answers the maker's questions about calendar, names and market style with constants, so a build
// needs no loaded calendar or stock list and gets the same answers in every iteration.
class CBenchMaker final : public CTradePolicyGroupMaker {
public:
    bool IsTradingDay(DWORD) const override { return true; }
    // Plain integer addition is enough for the one date used here: 20261215 gives 20261216. It
    // knows no month ends.
    DWORD GetNextTradingDay(DWORD date) const override { return date + 1; }
    // The same date as the kTradeDate that FifteenOrderGroup puts in each order; change the two
    // together.
    DWORD GetSubmitTradeDate() const override { return 20261215; }
    bool GetStockName(std::string_view, std::string_view, std::string&) const override { return false; }
    BYTE GetDefaultValue() const override { return market_code_style::kDigits; }
};

std::vector<STradeSignalItem> FifteenOrderGroup()
{
    using namespace signal_item_field;
    const char* const codes[] = {"600000", "000001", "300750", "601318", "002594"};
    std::vector<STradeSignalItem> items;
    for (int c = 0; c < 5; ++c) {
        for (const BYTE position : {BYTE{1}, BYTE{2}, BYTE{200}}) {
            STradeSignalItem item;
            // Taken before the push_back, so numbers run from 1 to 15 and the signal ids below
            // from 1001 to 1015.
            const auto no = static_cast<WORD>(items.size() + 1);
            item.Set(kTradeDate, 20261215);
            item.Set(kGroupId, 93010515);
            item.Set(kItemNo, no);
            item.Set(kSignalId, 1000 + no);
            item.SetText(kSecuid, "A123456789");
            // The market follows from the code's first digit: 600000 and 601318 get "1", the other
            // three "0".
            item.SetText(kMarket, codes[c][0] == '6' ? "1" : "0");
            item.SetText(kStockCode, codes[c]);
            item.Set(kTimeBegin, 93000);
            item.Set(kTimeEnd, 145700);
            item.Set(kIsBuy, 1);
            item.Set(kPositionType, position);
            // Only the order with position 2 names another, the one pushed just before it for the
            // same code. For the second code the numbers are 4, 5 and 6: order 5 points to 4,
            // while 4 and 6 hold 0.
            item.Set(kDependPolicyId, position == 2 ? no - 1 : 0);
            item.Set(buy_field::kOrderQty, 1000);
            item.Set(buy_field::kOrderPrice, 104500);
            item.Set(buy_field::kPreClose, 104949);
            item.Set(buy_field::kRangeLowPrice, 100000);
            item.Set(buy_field::kRangeHighPrice, 120000);
            item.Set(buy_field::kPriceFloat, 300);
            items.push_back(item);
        }
    }
    return items;
}

void BM_BuildBuyGroup(benchmark::State& state)
{
    // Made outside the loop, so filling in the orders is not timed.
    const std::vector<STradeSignalItem> items = FifteenOrderGroup();
    const CBenchMaker maker;
    // Declared outside the loop: from the second iteration on, the maker is handed the object its
    // previous call worked on.
    CTradePolicyGroupMaker::Records records;
    std::string error;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = maker.BuildBuyPolicies(items, records, error, true, 5.0f, false);
        benchmark::DoNotOptimize(records.data());
    }
    // A size of zero counts as a failed build, reported with the maker's own error text. Only the
    // last iteration's size is looked at, which suffices because the input never changes.
    if (bytes == 0)
        state.SkipWithError(error.c_str());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations());
}

// The baseline: the same records copied into as many new buffers.
void BM_CopyGroupBytes(benchmark::State& state)
{
    CTradePolicyGroupMaker::Records built;
    std::string error;
    const std::size_t bytes = CBenchMaker().BuildBuyPolicies(FifteenOrderGroup(), built, error, true, 5.0f, false);
    for (auto _ : state) {
        // Constructed and destroyed within the iteration, so the time covers releasing the copy as
        // well as making it.
        CTradePolicyGroupMaker::Records copy = built;
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Registered without UseRealTime, MinTime or Iterations, which would add a suffix to the reported
// name; main looks both results up by their bare names.
BENCHMARK(BM_BuildBuyGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyGroupBytes)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The ratio is the build's time over the copy's: 20 us against 4 us prints 5.0 x. The limit of
    // 10 is only printed; the exit code does not depend on it.
    CBaselineReporter reporter("BM_BuildBuyGroup", "BM_CopyGroupBytes",
                               [](double measured, double baseline, const char*) {
                                   std::printf("15-order buy group: %.2f us per group, %.1f x copying its records "
                                               "(at most 10 required)\n",
                                               measured, measured / baseline);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
