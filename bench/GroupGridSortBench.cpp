// The sell-group grids sort on every reload: the extended fall-back column (the costliest key:
// each group's restriction, read from its order) over 1,000 groups as both sell grids sort it,
// by keys made once per row, beside std::sort of the same order's keys computed beforehand, in
// the same run.
#include "BaselineReporter.h"
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedSellRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>
#include <tuple>
#include <vector>

namespace {

constexpr int kGroups = 1000;

// 1,000 sell groups in a shuffled order: most stock groups with one extended entry of varied
// restriction, some without, some reverse repo.
struct SGroupSet {
    // Builds the groups first, then shuffles pointers to them, then reads the keys in that
    // shuffled order, so both benchmarks start from the same permutation.
    SGroupSet()
    {
        // The fixed seed repeats the same draws on each run, so timings of separate runs compare
        // the same input.
        std::mt19937 random(38);
        for (int no = 0; no < kGroups; ++no) {
            SPolicyGroup& group = groups.emplace_back();
            STradeSignalItem item;
            const bool repo = random() % 10 == 0;
            item.Set(signal_item_field::kItemKind, repo ? 1 : 0);
            // The second draw happens only for groups that are not repo. About 0.9 × 0.75, or
            // 67.5%, of the groups therefore get an extended entry.
            if (!repo && random() % 4 != 0) {
                (void)item.SetCondCount(ESellCondition::ExtendedFallBack, 1);
                CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
                entry.Set(ext_fall_back_field::kTimeKind, static_cast<WORD>(random() % 3));
                // % and * bind equally from left to right, so a draw of 125 gives 125 % 60 = 5,
                // then 500, then 93500. The values run from 93000 to 98900 in steps of 100.
                entry.Set(ext_fall_back_field::kTimeEnd, static_cast<DWORD>(93000 + random() % 60 * 100));
            }
            (void)group.AddItem(item);
            group.Set(policy_group_field::kItemCount, 1);
            group.Set(policy_group_field::kDirection, 1);
            group.Set(policy_group_field::kGroupKind, repo ? 1 : 0);
            group.Set(policy_group_field::kGroupNo, no);
            rows.push_back(&group);
        }
        std::shuffle(rows.begin(), rows.end(), random);
        for (const SPolicyGroup* group : rows) {
            const STradeSignalItem& item = *group->Item(0);
            const CConstSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
            // The tuple compares field by field from the left. The group number differs for each
            // group and stands before the pointer, so addresses do not decide the order.
            keys.emplace_back(group->Get(policy_group_field::kGroupKind),
                              item.RawCondCount(ESellCondition::ExtendedFallBack),
                              entry.Get(ext_fall_back_field::kTimeKind), entry.Get(ext_fall_back_field::kTimeEnd),
                              group->Get(policy_group_field::kGroupNo), group);
        }
    }

    // A deque keeps its elements in place while it grows at the end; the pointers in rows and keys
    // rely on that.
    std::deque<SPolicyGroup> groups;
    std::vector<const SPolicyGroup*> rows;
    std::vector<std::tuple<BYTE, int, WORD, DWORD, int, const SPolicyGroup*>> keys;
};

const SGroupSet& Set()
{
    // Built on the first call, which both benchmarks make before their timed loop.
    static const SGroupSet set;
    return set;
}

void BM_SortSellGrid(benchmark::State& state)
{
    const SGroupSet& set = Set();
    for (auto _ : state) {
        // The sort works in place, so each pass needs a fresh shuffled copy; otherwise later
        // passes would get sorted input. The copy is part of the measured time.
        std::vector<const SPolicyGroup*> rows = set.rows;
        std::vector<bool> selected(rows.size(), false);
        SGroupGridSort sort{prepared_sell::kExtFallbackCol, true};
        (void)sell_rows::SortByKeys(rows, selected, sort, prepared_sell::kExtFallbackCol, prepared_sell::kColumnCount,
                                    false, prepared_sell::SortKey, nullptr);
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_StdSortPrecomputedKeys(benchmark::State& state)
{
    const SGroupSet& set = Set();
    for (auto _ : state) {
        // Copied inside the loop for the same reason, so the baseline also pays for its copy.
        auto keys = set.keys;
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}

}  // namespace

BENCHMARK(BM_SortSellGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortPrecomputedKeys)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Both names must match the registered benchmark functions.
    CBaselineReporter reporter("BM_SortSellGrid", "BM_StdSortPrecomputedKeys",
                               [](double measured, double baseline, const char* suffix) {
                                   // The limit of 3 is only text here: main returns 0 whatever the
                                   // ratio. For example, 300 us against 150 us prints 2.0.
                                   std::printf("1,000 sell groups%s: %.1f us a sort, %.1f x std::sort of keys "
                                               "(at most 3 required)\n",
                                               suffix, measured, measured / baseline);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
