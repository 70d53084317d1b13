// Answer tables: parsing a large answer beside a plain memchr scan of the same bytes, reading
// cells by column name, the memory a parsed table holds, and merging many one-row pages beside
// parsing the same rows as one answer.
#include "Common/Request/AnswerTableTokenizer.h"
#include "Common/Request/CTextTable.h"
#include "Common/Request/RequestTextEscape.h"
#include "Platform/GbkCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRows = 10000;

const char* const kTitles[] = {"stkcode",  "stkname",  "market",   "secuid",    "bsflag",    "orderprice", "orderqty",
                               "matchqty", "matchamt", "ordersno", "orderdate", "ordertime", "status",     "cancelflag",
                               "fundid",   "custid",   "orgname",  "opertime",  "remark",    "seat"};
constexpr int kColumns = sizeof kTitles / sizeof kTitles[0];

const char* const kNames[] = {"浦发银行", "中国平安", "贵州茅台", "招商银行",
                              "万科Ａ",   "五粮液",   "格力电器", "宁德时代"};
const char* const kBranches[] = {"上海浦东新区营业部", "深圳福田营业部", "北京金融街营业部"};
const char* const kRemarks[] = {"已成交,部分;撤单", "price=12.34&qty=100", "", "委托已提交"};

// A query answer of kRows orders, about 2 MB of GBK text with Chinese names and escapes.
const std::string& AnswerTable()
{
    static const std::string text = [] {
        std::string utf8;
        for (int c = 0; c < kColumns; ++c) {
            utf8 += kTitles[c];
            utf8 += c + 1 < kColumns ? ',' : ';';
        }
        char buffer[64];
        for (int r = 0; r < kRows; ++r) {
            const int code = 600000 + r % 3000;
            std::vector<std::string> row;
            row.push_back(std::to_string(code));
            row.push_back(kNames[r % 8]);
            row.push_back(r % 2 == 0 ? "SH" : "SZ");
            std::snprintf(buffer, sizeof buffer, "A%09d", 123456789 + r % 7);
            row.push_back(buffer);
            row.push_back(r % 3 == 0 ? "S" : "B");
            std::snprintf(buffer, sizeof buffer, "%d.%03d", 10 + r % 90, r % 1000);
            row.push_back(buffer);
            row.push_back(std::to_string(100 * (1 + r % 50)));
            row.push_back(std::to_string(100 * (r % 50)));
            std::snprintf(buffer, sizeof buffer, "%d.%02d", 100000 + r * 7, r % 100);
            row.push_back(buffer);
            row.push_back(std::to_string(20240607000000LL + r));
            row.push_back("20240607");
            std::snprintf(buffer, sizeof buffer, "%02d%02d%02d%03d", 9 + r / 3600 % 6, r / 60 % 60, r % 60, r % 1000);
            row.push_back(buffer);
            row.push_back(std::to_string(r % 9));
            row.push_back(r % 5 == 0 ? "T" : "F");
            row.push_back("10001234567890");
            row.push_back("1000123456789012");
            row.push_back(kBranches[r % 3]);
            std::snprintf(buffer, sizeof buffer, "2024-06-07 %02d:%02d:%02d.%03d", 9 + r / 3600 % 6, r / 60 % 60,
                          r % 60, r % 1000);
            row.push_back(buffer);
            row.push_back(kRemarks[r % 4]);
            row.push_back("0" + std::to_string(20000 + r % 100));
            for (int c = 0; c < kColumns; ++c) {
                AppendEscapedText(utf8, row[static_cast<std::size_t>(c)]);
                utf8 += c + 1 < kColumns ? ',' : ';';
            }
        }
        return plat::Utf8ToGbk(utf8);
    }();
    return text;
}

// The baseline: finding every row end of the same bytes with memchr, the least any reader of
// the table has to do.
void BM_MemchrScan(benchmark::State& state)
{
    const std::string& text = AnswerTable();
    for (auto _ : state) {
        std::size_t rows = 0;
        const char* p = text.data();
        const char* const end = p + text.size();
        while ((p = static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)))) != nullptr) {
            ++rows;
            ++p;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemchrScan);

void BM_ParseAnswer(benchmark::State& state)
{
    const std::string& text = AnswerTable();
    CTextTable table;
    for (auto _ : state) {
        const bool ok = table.Parse(text);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["answer_bytes"] = static_cast<double>(text.size());
    state.counters["held_bytes"] = static_cast<double>(table.HeldBytes());
    state.counters["held_per_answer_byte"] = static_cast<double>(table.HeldBytes()) / static_cast<double>(text.size());
    if (table.GetRowCount() != kRows + 1 || table.GetColumnCount() != kColumns)
        state.SkipWithError("the answer did not parse");
}
BENCHMARK(BM_ParseAnswer);

// The same on the 16-byte path, which processors without AVX2 take.
void BM_ParseAnswer16ByteSteps(benchmark::State& state)
{
    AllowWideAnswerTokenizer(false);
    const std::string& text = AnswerTable();
    CTextTable table;
    for (auto _ : state) {
        const bool ok = table.Parse(text);
        benchmark::DoNotOptimize(ok);
    }
    AllowWideAnswerTokenizer(true);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAnswer16ByteSteps);

// What a list fills itself with: every cell of every row, found by column name.
void BM_GetValue(benchmark::State& state)
{
    CTextTable table;
    if (!table.Parse(AnswerTable())) {
        state.SkipWithError("the answer did not parse");
        return;
    }
    std::int64_t lookups = 0;
    for (auto _ : state) {
        std::size_t length = 0;
        for (int r = 1; r < table.GetRowCount(); ++r) {
            for (const char* title : kTitles)
                length += std::strlen(table.GetValue(r, title));
        }
        benchmark::DoNotOptimize(length);
        lookups += static_cast<std::int64_t>(kRows) * kColumns;
    }
    state.SetItemsProcessed(lookups);
}
BENCHMARK(BM_GetValue);

// A query answered page by page, one order a page, as a slow server may send it: the title row
// of AnswerTable() and one of its rows per page.
struct SPagedAnswer {
    std::vector<std::string> pages;  // each "titles;row;"
    std::string whole;               // "titles;row;row;...;": the same rows as one answer
};

SPagedAnswer PagedAnswer(std::size_t pageCount)
{
    const std::string& text = AnswerTable();
    const std::size_t titlesEnd = text.find(';') + 1;
    const std::string titles = text.substr(0, titlesEnd);
    SPagedAnswer paged;
    paged.whole = titles;
    std::size_t rowStart = titlesEnd;
    for (std::size_t page = 0; page < pageCount; ++page) {
        if (rowStart >= text.size())
            rowStart = titlesEnd;  // more pages than the answer has rows: start again
        const std::size_t rowEnd = text.find(';', rowStart) + 1;
        const std::string_view row(text.data() + rowStart, rowEnd - rowStart);
        paged.pages.push_back(titles + std::string(row));
        paged.whole += row;
        rowStart = rowEnd;
    }
    return paged;
}

// The baseline of the paged case: the same rows parsed as one answer.
void BM_ParsePagesAsOneAnswer(benchmark::State& state)
{
    const SPagedAnswer paged = PagedAnswer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        CTextTable table;
        const bool ok = table.Parse(paged.whole);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParsePagesAsOneAnswer)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Merging the pages one at a time. Rows per second must stay flat as the page count grows: a
// page costs what it holds, whatever the table already holds.
void BM_AppendOneRowPages(benchmark::State& state)
{
    const SPagedAnswer paged = PagedAnswer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        CTextTable table;
        for (const std::string& page : paged.pages) {
            if (!table.ParseAppend(page)) {
                state.SkipWithError("a page did not merge");
                return;
            }
        }
        benchmark::DoNotOptimize(table.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendOneRowPages)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Prints the parser's share of the scan's throughput, which must stay at or above 0.12, and
// for each page count the paged merge's share of the one-answer parse's row rate, which must not
// fall as the page count grows.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            for (const char* counter : {"bytes_per_second", "items_per_second"}) {
                const auto rate = run.counters.find(counter);
                if (rate != run.counters.end())
                    m_rates[run.benchmark_name()] = rate->second.value;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (const double ratio = Ratio("BM_ParseAnswer", "BM_MemchrScan"); ratio > 0)
            std::printf("parse / memchr scan throughput: %.3f (at least 0.120 required)\n", ratio);
        for (const char* pages : {"1000", "10000", "40000"}) {
            const std::string suffix = std::string("/") + pages;
            if (const double ratio = Ratio("BM_AppendOneRowPages" + suffix, "BM_ParsePagesAsOneAnswer" + suffix);
                ratio > 0)
                std::printf("%s one-row pages, rows per second merged page by page / parsed as one answer: %.3f\n",
                            pages, ratio);
        }
    }

private:
    // 0 when either run is missing.
    double Ratio(const std::string& measured, const std::string& baseline) const
    {
        const auto a = m_rates.find(measured);
        const auto b = m_rates.find(baseline);
        return a != m_rates.end() && b != m_rates.end() && b->second > 0 ? a->second / b->second : 0;
    }

    std::map<std::string, double> m_rates;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
