// The pre-placed order book of 10,000 records: a load, a refresh of the list's rows and filter
// codes, and a save, beside reading and writing the same 1.2 MB with a plain file in the same
// run.
//
// The book's save is a crash-safe write (a temporary file, flushed to disk, renamed over the
// old one); the plain write is not flushed, so their difference is mostly the price of the
// flush.
#include "BaselineReporter.h"
#include "Business/Pentrix/SpecialOrders/CPreEmbedBook.h"
#include "Business/Pentrix/SpecialOrders/PreEmbedRows.h"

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

CBaselineReporter::Summary Summary(const char* what)
{
    return [what](double book, double plain, const char*) {
        std::printf("%s of %d records: book %.2f ms, plain file %.2f ms (%.1fx)\n", what, kRecords, book, plain,
                    book / plain);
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
                         Summary("refresh (beside a plain read)"));
    reporter.AlsoCompare("BM_BookSave/real_time", "BM_PlainWrite/real_time", Summary("save"));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
