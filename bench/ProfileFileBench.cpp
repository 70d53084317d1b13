// Profile files: one read of a large profile beside a plain read of the same bytes, a file of
// blank lines beside a file of keys of the same size, and the heap each read holds at its peak.
// Deleting a section and listing sections run at growing sizes, so a cost that grows faster
// than the file shows as a time per item that climbs with the size.
#include "BaselineReporter.h"
#include "Platform/FileIo.h"
#include "Platform/ProfileFile.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// The heap in use and its high-water mark, counted by the allocation functions below.
std::atomic<std::size_t> g_heapInUse{0};
std::atomic<std::size_t> g_heapPeak{0};

void CountAllocation(void* p)
{
    const std::size_t size = malloc_usable_size(p);
    const std::size_t now = g_heapInUse.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = g_heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

void* Allocate(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    CountAllocation(p);
    return p;
}

void Release(void* p) noexcept
{
    if (p == nullptr)
        return;
    g_heapInUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

// The most heap the call held above what was in use before it.
template <typename Call> std::size_t PeakHeapOf(Call&& call)
{
    const std::size_t before = g_heapInUse.load(std::memory_order_relaxed);
    g_heapPeak.store(before, std::memory_order_relaxed);
    call();
    return g_heapPeak.load(std::memory_order_relaxed) - before;
}

// 8 MiB: large enough that a per-line cost dominates, small enough for a quick run.
constexpr std::size_t kFileBytes = 8u * 1024u * 1024u;

enum class Content { Keys, BlankLf, BlankCrLf };

// A profile file of about kFileBytes: sections of 50 keys, or nothing but line ends.
std::string MakeProfile(Content content)
{
    if (content == Content::BlankLf)
        return std::string(kFileBytes, '\n');
    if (content == Content::BlankCrLf) {
        std::string text;
        text.reserve(kFileBytes);
        while (text.size() < kFileBytes)
            text += "\r\n";
        return text;
    }
    std::string text;
    text.reserve(kFileBytes + 64);
    char line[96];
    for (int n = 0; text.size() < kFileBytes; ++n) {
        if (n % 50 == 0) {
            std::snprintf(line, sizeof line, "[Section%d]\r\n", n / 50);
            text += line;
        }
        std::snprintf(line, sizeof line, "Key%d=Value number %d\r\n", n, n);
        text += line;
    }
    return text;
}

// A folder of its own under the temporary folder, removed with its files at exit.
class BenchFolder {
public:
    BenchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/profilebench.XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern + "/";
    }
    ~BenchFolder()
    {
        for (const std::string& file : m_files)
            ::unlink(file.c_str());
        if (!m_path.empty())
            ::rmdir(m_path.c_str());
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string File(const std::string& name)
    {
        m_files.push_back(m_path + name);
        return m_files.back();
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

const std::string& ProfilePath(Content content)
{
    static const std::string paths[] = {Folder().File("keys.ini"), Folder().File("blank-lf.ini"),
                                        Folder().File("blank-crlf.ini")};
    static bool written[3] = {};
    const auto index = static_cast<std::size_t>(content);
    if (!written[index])
        written[index] = plat::WriteFileAtomic(paths[index], MakeProfile(content));
    return paths[index];
}

void ReportFile(benchmark::State& state, std::size_t peakHeap)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
    state.counters["peak_heap_MB"] = static_cast<double>(peakHeap) / (1024.0 * 1024.0);
    state.counters["peak_heap_per_file_byte"] = static_cast<double>(peakHeap) / static_cast<double>(kFileBytes);
}

// The baseline: the bytes of the file and nothing else.
void BM_PlainRead(benchmark::State& state, Content content)
{
    const std::string& path = ProfilePath(content);
    std::string bytes;
    for (auto _ : state) {
        if (!plat::ReadWholeFile(path, bytes))
            state.SkipWithError("cannot read the file");
        benchmark::DoNotOptimize(bytes.data());
    }
    const std::size_t peak = PeakHeapOf([&] {
        std::string again;
        benchmark::DoNotOptimize(plat::ReadWholeFile(path, again));
    });
    ReportFile(state, peak);
}
BENCHMARK_CAPTURE(BM_PlainRead, keys, Content::Keys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, blankLf, Content::BlankLf)->Unit(benchmark::kMillisecond);

// A key the read must look for through the whole file: it is not there.
void BM_GetProfileString(benchmark::State& state, Content content)
{
    const std::string& path = ProfilePath(content);
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::GetProfileString(path, "Absent", "Key", "default"));
    const std::size_t peak =
        PeakHeapOf([&] { benchmark::DoNotOptimize(plat::GetProfileString(path, "Absent", "Key", "default")); });
    ReportFile(state, peak);
}
BENCHMARK_CAPTURE(BM_GetProfileString, keys, Content::Keys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetProfileString, blankLf, Content::BlankLf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetProfileString, blankCrLf, Content::BlankCrLf)->Unit(benchmark::kMillisecond);

// One section of range(0) keys deleted at once; the file is written afresh, untimed, each time.
void BM_DeleteProfileSection(benchmark::State& state)
{
    const auto keys = static_cast<int>(state.range(0));
    std::string text = "[Keep]\r\na=1\r\n[Big]\r\n";
    for (int n = 0; n < keys; ++n)
        text += "Key" + std::to_string(n) + "=" + std::to_string(n) + "\r\n";
    text += "[After]\r\nb=2\r\n";
    const std::string path = Folder().File("delete-" + std::to_string(keys) + ".ini");
    for (auto _ : state) {
        state.PauseTiming();
        if (!plat::WriteFileAtomic(path, text))
            state.SkipWithError("cannot write the file");
        state.ResumeTiming();
        if (!plat::DeleteProfileSection(path, "Big"))
            state.SkipWithError("the delete failed");
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_DeleteProfileSection)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);

// range(0) sections of different names, listed.
void BM_GetProfileSectionNames(benchmark::State& state)
{
    const auto sections = static_cast<int>(state.range(0));
    std::string text;
    for (int n = 0; n < sections; ++n)
        text += "[Section" + std::to_string(n) + "]\r\nk=1\r\n";
    const std::string path = Folder().File("sections-" + std::to_string(sections) + ".ini");
    if (!plat::WriteFileAtomic(path, text))
        state.SkipWithError("cannot write the file");
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::GetProfileSectionNames(path));
    state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(BM_GetProfileSectionNames)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);

}  // namespace

// Every allocation of the process is counted, so the peak heap of one call can be reported.
void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_GetProfileString/keys", "BM_PlainRead/keys",
                               [](double read, double plain, const char* suffix) {
                                   std::printf("profile read of 8 MiB of keys / plain read%s: %.1f x (at most 10 "
                                               "required)\n",
                                               suffix, read / plain);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
