// The report list over an answer table of 20 columns: one paint of the visible rows at 10,000
// and at 100,000 rows (a paint must cost the same whatever the row count), and a header-click
// sort of 100,000 rows on a price column beside std::sort of the same keys (read from the same
// table and parsed the same way) in the same run. The summary prints both ratios. Runs on Qt's
// offscreen platform unless another is set.
#include "BaselineReporter.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTextTableModel.h"
#include "Common/Controls/List/ListSort.h"
#include "Common/Request/CTextTable.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kColumns = 20;
constexpr int kPriceColumn = 2;

// An answer of rows × 20 columns: a code, a quantity, a price, a time, then mixed fields.
std::string AnswerText(int rows)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(rows) * 160);
    for (int c = 0; c < kColumns; ++c)
        text += "f" + std::to_string(c) + (c + 1 < kColumns ? "," : ";");
    char cell[32];
    for (int r = 0; r < rows; ++r) {
        const unsigned mix = static_cast<unsigned>(r) * 2654435761U;
        std::snprintf(cell, sizeof cell, "%06u,", mix % 1000000U);
        text += cell;
        text += std::to_string(mix % 100000U) + ",";
        std::snprintf(cell, sizeof cell, "%u.%02u,", (mix >> 8) % 1000U, mix % 100U);
        text += cell;
        std::snprintf(cell, sizeof cell, "%u:%02u:%02u,", 9 + (mix >> 4) % 6U, (mix >> 12) % 60U, mix % 60U);
        text += cell;
        for (int c = 4; c < kColumns; ++c)
            text += std::to_string((mix >> (c % 16)) % 10000U) + (c + 1 < kColumns ? "," : ";");
    }
    return text;
}

// A window's list: the table, its model and the list, shown at 1000 × 600.
struct ShownList {
    CTextTable table;
    std::unique_ptr<CTextTableModel> model;
    CMgListCtrlBase list;

    explicit ShownList(int rows)
    {
        if (!table.Parse(AnswerText(rows)))
            std::abort();
        ColumnLayout layout;
        const int sortTypes[kColumns] = {kSortText, kSortInteger, kSortFloat, kSortTime};
        for (int c = 0; c < kColumns; ++c)
            layout.Append(
                {"f" + std::to_string(c), "列" + std::to_string(c), 70, kListFormatRight, sortTypes[c], "", true});
        model = std::make_unique<CTextTableModel>(layout);
        model->SetTable(&table);
        list.SetModel(model.get());
        list.SetColumns(layout);
        list.resize(1000, 600);
        list.show();
        QCoreApplication::processEvents();
    }
};

void BM_PaintVisibleRows(benchmark::State& state)
{
    ShownList shown(static_cast<int>(state.range(0)));
    shown.list.EnsureVisible(static_cast<int>(state.range(0)) / 2);  // somewhere in the middle
    for (auto _ : state)
        shown.list.viewport()->repaint();
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_ClickSort(benchmark::State& state)
{
    ShownList shown(static_cast<int>(state.range(0)));
    for (auto _ : state)
        shown.list.OnColumnClick(kPriceColumn);  // each click turns the direction
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline: the same keys read from the same table, parsed as the list parses a price
// column, and the row numbers sorted by them with std::sort.
void BM_StdSortKeys(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    CTextTable table;
    if (!table.Parse(AnswerText(rows)))
        std::abort();
    const int col = table.GetColumnIndex("f2");
    bool descending = false;
    for (auto _ : state) {
        std::vector<std::pair<double, int>> keys;
        keys.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            keys.emplace_back(std::atof(table.GetValueAt(r + 1, col)), r);
        descending = !descending;
        if (descending)
            std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
                return a.first > b.first || (a.first == b.first && a.second < b.second);
            });
        else
            std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The summary line of one ratio.
CBaselineReporter::Summary PrintRatio(const char* what)
{
    return
        [what](double measured, double baseline, const char*) { std::printf("%s: %.2f\n", what, measured / baseline); };
}

}  // namespace

BENCHMARK(BM_PaintVisibleRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickSort)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_PaintVisibleRows/100000", "BM_PaintVisibleRows/10000",
                               PrintRatio("paint at 100,000 rows / at 10,000 rows (must stay within 1.5)"));
    reporter.AlsoCompare("BM_ClickSort/100000", "BM_StdSortKeys/100000",
                         PrintRatio("click sort / std::sort of the same keys, 100,000 rows"));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
