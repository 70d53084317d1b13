// The conditional-order group store: a save and a load of 1,000 and of 10,000 one-order
// groups beside writing and reading the same bytes with a plain buffered file in the same run,
// and the heap the loaded store holds per group, which follows the orders a group holds.
//
// The store's save is a crash-safe write (a temporary file, flushed to disk, renamed over the
// old one): its baseline is the same bytes given the same duty with plain system calls (written
// beside, flushed, renamed). The plain buffered write beside it is not flushed, so the save's
// distance to it is mostly the price of the flush.
#include "BaselineReporter.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Common/Utility/FileSystemHelpers.h"
#include "PlainWrite.h"
#include "Platform/Folders.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr DWORD kTradeDate = 20261215;
constexpr std::int64_t kFund = 88;

// One store of account 88 below a folder of its own, holding the groups of one trade date.
class StoreEnvironment {
public:
    StoreEnvironment()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/groupbench.XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern + "/";
        plat::SetProgramFolder(m_folder);
        (void)m_clock.SetServerTime(kTradeDate, 100000);
        m_calendar.UpdateTradeDate();
        m_store.SetDataManager(&m_calendar, &m_clock);
        m_store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        m_settings.LoadForAccount(kFund);
        m_settings.SetLegacyConverted(1);
    }
    ~StoreEnvironment()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The store holding count one-order groups, read from their file.
    CPolicyGroupManager& StoreWith(std::size_t count)
    {
        if (m_count != count) {
            (void)m_store.LoadForAccount(kFund);  // the folder
            const std::vector<BYTE>& bytes = FileBytes(count);
            (void)CreateFolderTree(MonthFolder(m_store.AccountFolder(), kTradeDate));
            WritePlain(GroupFilePath(m_store.AccountFolder(), kTradeDate), bytes);
            (void)m_store.Load();
            m_count = count;
        }
        return m_store;
    }

    std::string GroupFile() { return GroupFilePath(m_store.AccountFolder(), kTradeDate); }
    std::string PlainFile() { return m_folder + "plain.dat"; }

    // The group file of count groups, each one buy order of its own code.
    const std::vector<BYTE>& FileBytes(std::size_t count)
    {
        std::vector<BYTE>& bytes = m_files[count];
        if (bytes.empty()) {
            std::vector<SPolicyGroup> groups(count);
            std::vector<const SPolicyGroup*> pointers;
            for (std::size_t i = 0; i < count; ++i) {
                SPolicyGroup& group = groups[i];
                group.Set(policy_group_field::kGroupId, static_cast<std::int32_t>(90000000 + i));
                group.Set(policy_group_field::kTradeDate, kTradeDate);
                group.Set(policy_group_field::kGroupNo, static_cast<std::int32_t>(i % 10000));
                STradeSignalItem item;
                item.Set(signal_item_field::kIsBuy, 1);
                item.SetText(signal_item_field::kStockCode, std::to_string(600000 + i % 1000));
                item.Set(buy_field::kOrderPrice, 100000);
                item.Set(buy_field::kOrderQty, 100);
                (void)group.AddItem(item);
                pointers.push_back(&group);
            }
            bytes = GroupFileBytes(pointers);
        }
        return bytes;
    }

    static void WritePlain(const std::string& path, const std::vector<BYTE>& bytes)
    {
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            (void)std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }

private:
    std::string m_folder;
    CPolicyClock m_clock;
    CTradeCalendar m_calendar{m_clock};
    CRichesManagerSetting m_settings;
    CPolicyGroupManager m_store{m_settings};
    std::size_t m_count = 0;
    std::map<std::size_t, std::vector<BYTE>> m_files;
};

StoreEnvironment& Environment()
{
    static StoreEnvironment environment;
    return environment;
}

void BM_StoreSave(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    CPolicyGroupManager& store = Environment().StoreWith(count);
    for (auto _ : state)
        if (!store.Save())
            state.SkipWithError("the save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Environment().FileBytes(count).size()));
}
BENCHMARK(BM_StoreSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline of the save: the same bytes written beside a scratch file, flushed and renamed
// over it.
void BM_SafeReplaceWrite(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Environment().FileBytes(static_cast<std::size_t>(state.range(0)));
    const std::string path = Environment().PlainFile();
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (auto _ : state)
        if (!ReplaceScratchFileSafely(path, view))
            state.SkipWithError("the write failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SafeReplaceWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Not flushed.
void BM_PlainWrite(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Environment().FileBytes(static_cast<std::size_t>(state.range(0)));
    const std::string path = Environment().PlainFile();
    for (auto _ : state)
        StoreEnvironment::WritePlain(path, bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The load reads the file and builds the groups; the heap the store then holds is counted.
void BM_StoreLoad(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    CPolicyGroupManager& store = Environment().StoreWith(count);
    for (auto _ : state)
        if (!store.Load())
            state.SkipWithError("the load failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Environment().FileBytes(count).size()));
    // The heap of the groups: the store emptied by a load of a date without a file, then filled.
    const std::string file = Environment().GroupFile();
    const std::string aside = file + ".aside";
    std::rename(file.c_str(), aside.c_str());
    (void)store.Load();
    std::rename(aside.c_str(), file.c_str());
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    (void)store.Load();
    const std::size_t after = mallinfo2().uordblks;
    state.counters["heap_per_group_bytes"] = static_cast<double>(after - before) / static_cast<double>(count);
}
BENCHMARK(BM_StoreLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRead(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Environment().FileBytes(static_cast<std::size_t>(state.range(0)));
    const std::string path = Environment().PlainFile();
    StoreEnvironment::WritePlain(path, bytes);
    std::vector<BYTE> read(bytes.size());
    for (auto _ : state) {
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            benchmark::DoNotOptimize(std::fread(read.data(), 1, read.size(), file));
            std::fclose(file);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string Name(const char* bench, int count)
{
    return std::string(bench) + "/" + std::to_string(count) + "/real_time";
}

// bar: the largest ratio the store may take of the plain file (0: none set).
CBaselineReporter::Summary Summary(const char* what, int count, double bar = 0)
{
    return [what, count, bar](double store, double plain, const char*) {
        std::printf("%s of %d groups: store %.2f ms, baseline %.2f ms (%.1fx", what, count, store, plain,
                    store / plain);
        if (bar > 0)
            std::printf(", bar %.1fx: %s", bar, store / plain <= bar ? "met" : "NOT met");
        std::printf(")\n");
    };
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter(Name("BM_StoreSave", 1000), Name("BM_SafeReplaceWrite", 1000),
                               Summary("save beside a safe replace", 1000));
    reporter.AlsoCompare(Name("BM_StoreSave", 10000), Name("BM_SafeReplaceWrite", 10000),
                         Summary("save beside a safe replace", 10000, 3.0));
    reporter.AlsoCompare(Name("BM_StoreSave", 10000), Name("BM_PlainWrite", 10000),
                         Summary("save beside a plain write, not flushed", 10000));
    reporter.AlsoCompare(Name("BM_StoreLoad", 1000), Name("BM_PlainRead", 1000), Summary("load", 1000));
    reporter.AlsoCompare(Name("BM_StoreLoad", 10000), Name("BM_PlainRead", 10000), Summary("load", 10000, 2.0));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
