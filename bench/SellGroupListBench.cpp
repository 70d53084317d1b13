// The prepared sell list's reload: the filter over 1,000 stored sell groups and the sort on the
// status column (text keys, the costliest: each status text is built from the group), beside
// std::sort of the same keys computed beforehand, in the same run.
#include "BaselineReporter.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedSellRows.h"
#include "Platform/AsciiCase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kGroups = 1000;
// The clock, the items and the groups all take this one date, so the set counts as today's
// whenever the bench runs.
constexpr DWORD kDate = 20261215;

// 1,000 sell groups of today in a shuffled order, in varied server states and windows.
struct SGroupSet {
    SGroupSet()
    {
        (void)clock.SetServerTime(kDate, 100000);
        // The calendar is constructed from the clock, so the server time has to be set before the
        // trade date is taken.
        calendar.UpdateTradeDate();
        // The fixed seed makes mt19937 give the same numbers in each run, so runs work on the same
        // groups.
        std::mt19937 random(52);
        const DWORD states[] = {0, 10, 20, 30};
        for (int no = 0; no < kGroups; ++no) {
            SPolicyGroup& group = groups.emplace_back();
            STradeSignalItem item;
            item.SetText(signal_item_field::kStockCode, std::to_string(600000 + random() % 900));
            item.Set(stock_sell_field::kSellQty, std::int64_t{100} * (1 + random() % 50));
            item.Set(signal_item_field::kTimeBegin, DWORD{93000});
            // The remainder is taken before the multiplication: 37 gives 140000 + 3700 = 143700,
            // and the largest, 59, gives 145900, so the minutes stay below 60.
            item.Set(signal_item_field::kTimeEnd, static_cast<DWORD>(140000 + random() % 60 * 100));
            item.Set(signal_item_field::kTradeDate, kDate);
            (void)group.AddItem(item);
            group.Set(policy_group_field::kItemCount, 1);
            group.Set(policy_group_field::kDirection, 1);
            group.Set(policy_group_field::kGroupNo, no);
            group.Set(policy_group_field::kTradeDate, kDate);
            group.Set(policy_group_field::kServerGroupStatus, states[random() % 4]);
            store.push_back(&group);
        }
        // Only the pointers are shuffled; the keys below are then built in this order, so both
        // benchmarks start from the same arrangement.
        std::shuffle(store.begin(), store.end(), random);
        for (const SPolicyGroup* group : store) {
            COLORREF ignored = 0;
            std::string text = GetSellGroupStatusText(group, ignored, true, &calendar);
            // Case is folded here, outside the timed loops, which leaves the baseline plain string
            // comparisons.
            std::ranges::transform(text, text.begin(), [](char c) { return plat::UpperAscii(c); });
            const STradeSignalItem& item = *group->Item(0);
            keys.emplace_back(std::move(text), item.Get(signal_item_field::kTimeBegin),
                              item.Get(signal_item_field::kTimeEnd), group->Get(policy_group_field::kGroupNo), group);
        }
    }

    CPolicyClock clock;
    CTradeCalendar calendar{clock};
    // A deque keeps its elements in place as it grows at the end, so the pointers in store and
    // keys stay valid; a vector would move the groups.
    std::deque<SPolicyGroup> groups;
    std::vector<const SPolicyGroup*> store;
    // Compared from left to right: text, begin, end, group number. The number is unique (0 to
    // 999), so a tie never gets as far as comparing pointers.
    std::vector<std::tuple<std::string, DWORD, DWORD, int, const SPolicyGroup*>> keys;
};

SGroupSet& Set()
{
    // Built once, on the first call, which both benchmarks make before their timed loop.
    static SGroupSet set;
    return set;
}

void BM_ReloadAndSort(benchmark::State& state)
{
    SGroupSet& set = Set();
    const SManagerFilter filter;
    for (auto _ : state) {
        // Refilled from the store in each pass, so every sort starts from the shuffled order; the
        // allocation is part of the measured time.
        std::vector<const SPolicyGroup*> rows;
        for (const SPolicyGroup* group : set.store)
            if (prepared_sell::IsListed(*group, filter, false, set.calendar))
                rows.push_back(group);
        std::vector<bool> selected(rows.size(), false);
        SGroupGridSort sort{prepared_sell::kStatusCol, true};
        (void)sell_rows::SortByKeys(rows, selected, sort, prepared_sell::kStatusCol, prepared_sell::kColumnCount, false,
                                    prepared_sell::SortKey, &set.calendar);
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_StdSortPrecomputedKeys(benchmark::State& state)
{
    const SGroupSet& set = Set();
    for (auto _ : state) {
        // Sorting in place would hand later passes sorted input, so each pass sorts a copy, and
        // the copying of the strings counts towards the baseline.
        auto keys = set.keys;
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}

}  // namespace

BENCHMARK(BM_ReloadAndSort)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortPrecomputedKeys)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The two names must match the functions registered above.
    CBaselineReporter reporter("BM_ReloadAndSort", "BM_StdSortPrecomputedKeys",
                               [](double measured, double baseline, const char* suffix) {
                                   // The ratio is reload time over baseline: 300 us against 100 us
                                   // prints 3.0 x.
                                   std::printf("1,000 sell groups%s: %.1f us a reload and sort, %.1f x std::sort of "
                                               "keys\n",
                                               suffix, measured, measured / baseline);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
