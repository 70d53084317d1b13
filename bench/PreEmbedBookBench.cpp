// The pre-placed order book of 10,000 records: a load, a refresh of the list's rows and filter
// codes, and a save, beside reading and writing the same 1.2 MB with a plain file in the same
// run.
//
// The book's save is a safe replace (written beside the book, flushed to disk, renamed over it);
// its baseline does the same with the same bytes made beforehand, in plain system calls
// (BM_SafeReplaceWrite), so that the two differ only by what the book adds. A plain write that
// is not flushed follows as a second figure.
#include "BaselineReporter.h"
#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"
#include "PlainWrite.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int kRecords = 10000;

class BookEnvironment {
public:
    BookEnvironment()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/prebook.XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern + "/";
        m_book = std::make_unique<CPreEmbedBook>(m_folder);
        for (int i = 0; i < kRecords; ++i) {
            SPreEmbedRecord r;
            r.market = i % 2 == 0 ? '1' : '0';
            pre_embed::SetText(r.stkcode, std::to_string(600000 + i % 500));
            pre_embed::SetText(r.stkname, "浦发银行");
            pre_embed::SetText(r.ordertype, "B");
            r.price = 10.5;
            r.qty = 100;
            m_book->Append(r);
        }
        (void)m_book->Save();
    }
    ~BookEnvironment()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CPreEmbedBook& Book() { return *m_book; }
    std::string PlainPath() const { return m_folder + "plain.dat"; }
    std::string ReplacedPath() const { return m_folder + "replaced.dat"; }

private:
    std::string m_folder;
    std::unique_ptr<CPreEmbedBook> m_book;
};

BookEnvironment& Environment()
{
    static BookEnvironment environment;
    return environment;
}

void BM_BookLoad(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Environment().Book().Load());
}
BENCHMARK(BM_BookLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BookRefresh(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(pre_embed::FilterRows(Environment().Book(), pre_embed::kShowAll));
        benchmark::DoNotOptimize(pre_embed::FilterCodes(Environment().Book()));
    }
}
BENCHMARK(BM_BookRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BookSave(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Environment().Book().Save());
}
BENCHMARK(BM_BookSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRead(benchmark::State& state)
{
    const std::string path = Environment().Book().FilePath();
    std::string bytes(kRecords * pre_embed::kRecordSize, '\0');
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWrite(benchmark::State& state)
{
    const std::string path = Environment().PlainPath();
    const std::string bytes(kRecords * pre_embed::kRecordSize, 'x');
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        benchmark::DoNotOptimize(std::fwrite(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save's baseline: the book's bytes, made beforehand, written beside a file, flushed and
// renamed over it, and the folder flushed, as the book's save does.
void BM_SafeReplaceWrite(benchmark::State& state)
{
    const std::string path = Environment().ReplacedPath();
    const std::string bytes(kRecords * pre_embed::kRecordSize, 'x');
    for (auto _ : state) {
        if (!ReplaceScratchFileSafely(path, bytes))
            state.SkipWithError("cannot write");
    }
}
BENCHMARK(BM_SafeReplaceWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// bar: the most the ratio may be (0: none set).
CBaselineReporter::Summary Summary(const char* what, const char* baseline = "plain file", double bar = 0)
{
    return [what, baseline, bar](double book, double plain, const char*) {
        std::printf("%s of %d records: book %.2f ms, %s %.2f ms (%.2fx", what, kRecords, book, baseline, plain,
                    book / plain);
        if (bar > 0)
            std::printf(", at most %.0f required", bar);
        std::printf(")\n");
    };
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_BookLoad/real_time", "BM_PlainRead/real_time", Summary("load"));
    reporter.AlsoCompare("BM_BookRefresh/real_time", "BM_PlainRead/real_time",
                         Summary("refresh (beside a plain read)", "plain file", 3));
    reporter.AlsoCompare("BM_BookSave/real_time", "BM_SafeReplaceWrite/real_time",
                         Summary("save", "the same bytes written beside, flushed and renamed"));
    reporter.AlsoCompare("BM_BookSave/real_time", "BM_PlainWrite/real_time",
                         Summary("save (beside a write not flushed)"));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
