// The history job of the conditional-order view over a 50 MB download beside an MD5 of the same
// bytes in the same run (the job's own floor: it digests every body byte once), and the copy of
// the download the view makes on its UI thread when it starts the job, which is all the UI
// thread spends on it. The peak heap of a job run is printed after the table.
//
// The download holds groups of 15 orders with 20 KiB of option data each, as the server sends
// them; the groups are marked removed on the server, so nothing is handed to the store.
#include "BaselineReporter.h"
#include "Business/Pentrix/ConditionalOrder/Windows/ServerGroupJobs.h"
#include "Common/Utility/LittleEndian.h"
#include "Services/Settings/Md5.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kTargetBytes = 50u * 1024u * 1024u;
constexpr std::uint32_t kOptionBytes = 20 * 1024;
constexpr int kItemsPerGroup = 15;

const std::vector<BYTE>& Download()
{
    static const std::vector<BYTE> buffer = [] {
        std::vector<BYTE> body(kHistoryBodyHeadSize, 0);
        std::memcpy(body.data(), "HISTKEY1", 8);
        std::uint32_t groups = 0;
        while (body.size() < kTargetBytes) {
            const std::int32_t groupId = 1000 + static_cast<std::int32_t>(groups++);
            std::vector<BYTE> record(kHistoryGroupSize, 0);
            le::Put32(record.data() + 8, 20261214);
            le::Put32(record.data() + 12, static_cast<DWORD>(groupId));
            record[30] = 1;
            record[282] = 1;  // removed on the server
            le::Put32(record.data() + 287, kItemsPerGroup);
            body.insert(body.end(), record.begin(), record.end());
            for (int i = 0; i < kItemsPerGroup; ++i) {
                std::vector<BYTE> policy(kHistoryRecordSize, 0);
                le::Put32(policy.data() + 16, 20261214);
                le::Put32(policy.data() + 20, static_cast<DWORD>(groupId));
                le::Put16(policy.data() + 25, static_cast<WORD>(i + 1));
                le::Put32(policy.data() + 90, kOptionBytes);
                body.insert(body.end(), policy.begin(), policy.end());
                body.resize(body.size() + kOptionBytes, static_cast<BYTE>(i));
            }
        }
        std::vector<BYTE> out(kHistoryHeadSize, 0);
        std::memcpy(out.data(), "HISTKEY1", 8);
        le::Put32(out.data() + 16, static_cast<DWORD>(body.size()));
        CMd5 md5;
        md5.Update(body.data(), body.size());
        const Md5Digest digest = md5.Final();
        std::copy(digest.begin(), digest.end(), out.begin() + 20);
        le::Put32(out.data() + 40, groups);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }();
    return buffer;
}

SHistoryParts Parts()
{
    SHistoryParts parts;
    parts.restoreItems = [](SPolicyGroup& group, std::span<const CTradePolicyGroupMaker::SHistoryPolicy> records,
                            const STavroPolicyGroupItem&, std::string&) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!group.AddItem(STradeSignalItem{}))
                return false;
        }
        return true;
    };
    parts.fillFromPolicy = [](STradeSignalItem&, std::span<const BYTE>, const CRichesOrderManagerEx::ExecGateOrder*) {
        return true;
    };
    return parts;
}

std::size_t g_peakHeap = 0;

void BM_HistoryJob(benchmark::State& state)
{
    const std::vector<BYTE>& download = Download();
    const SHistoryParts parts = Parts();
    const std::atomic<bool> stop{false};
    std::size_t peak = 0;
    SJobReport report;
    report.refresh = [&peak] { peak = std::max<std::size_t>(peak, mallinfo2().uordblks); };
    const std::size_t before = mallinfo2().uordblks;
    for (auto _ : state) {
        const int result = ParseHistoryGroups(download, parts, stop, report);
        benchmark::DoNotOptimize(result);
    }
    g_peakHeap = peak > before ? peak - before : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * download.size()));
}
BENCHMARK(BM_HistoryJob)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Md5Only(benchmark::State& state)
{
    const std::vector<BYTE>& download = Download();
    for (auto _ : state) {
        CMd5 md5;
        md5.Update(download.data() + kHistoryHeadSize, download.size() - kHistoryHeadSize);
        benchmark::DoNotOptimize(md5.Final());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * download.size()));
}
BENCHMARK(BM_Md5Only)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the view's UI thread does for the job: the copy of the download.
void BM_UiThreadSnapshot(benchmark::State& state)
{
    const std::vector<BYTE>& download = Download();
    for (auto _ : state) {
        std::vector<BYTE> copy(download.begin(), download.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_UiThreadSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter(
        "BM_HistoryJob/real_time", "BM_Md5Only/real_time", [](double job, double md5, const char*) {
            std::printf("history job over %.1f MB: %.1f ms, MD5 alone %.1f ms (%.2fx)\n",
                        static_cast<double>(Download().size()) / (1024.0 * 1024.0), job, md5, job / md5);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("heap held by the job beyond the download at its peak: %.1f KiB\n",
                static_cast<double>(g_peakHeap) / 1024.0);
    benchmark::Shutdown();
    return 0;
}
