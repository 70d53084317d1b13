// The list export of 10,000 rows × 20 columns as the export dialog writes it (a batch of rows
// a step, cells from the caller's callback, code page and padding, into a file beside the target
// that is flushed and renamed over it), beside the same bytes given the same duty with plain
// system calls: one write beside the target, flushed, renamed. Also beside one plain buffered
// write of the bytes, which does not flush: that floor is mostly the disk's. Memory: the most
// heap the export holds at once.
#include "Business/Corvana/Output/CExportFileWriter.h"
#include "Business/Corvana/Output/COutPutDataDlg.h"
#include "PlainWrite.h"

#include "BaselineReporter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<std::size_t> g_heapNow{0};
std::atomic<std::size_t> g_heapPeak{0};

constexpr int kRows = 10000;
constexpr int kColumns = 20;

// Cells as a business window keeps them: texts of an answer, some Chinese.
std::vector<std::string> MakeCells()
{
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(kRows) * kColumns);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            cells.push_back(c == 1 ? "浦发银行"
                                   : std::to_string((static_cast<unsigned>(r) * 2654435761U >> c) % 100000U));
    return cells;
}

const std::vector<std::string>& Cells()
{
    static const std::vector<std::string> cells = MakeCells();
    return cells;
}

SExportSource Source()
{
    SExportSource source;
    source.rowCount = kRows;
    source.columnCount = kColumns;
    source.cell = [](int row, int col) { return Cells()[static_cast<std::size_t>(row) * kColumns + col]; };
    return source;
}

std::string TempPath(const char* name)
{
    return "/tmp/calvox-bench-" + std::to_string(getpid()) + "-" + name;
}

void BM_ExportText(benchmark::State& state)
{
    const SExportSource source = Source();
    const std::string path = TempPath("export.txt");
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = g_heapNow.load();
        g_heapPeak.store(before);
        CExportFileWriter writer;
        if (!writer.Open(path, source, ExportKind::Text))
            state.SkipWithError("cannot write");
        while (!writer.Done())
            if (!writer.WriteRows(COutPutDataDlg::kRowsPerStep))
                state.SkipWithError("cannot write");
        if (!writer.Close())
            state.SkipWithError("cannot close");
        peak = std::max(peak, g_heapPeak.load() - before);
    }
    std::remove(path.c_str());
    state.counters["peak_heap_KiB"] = static_cast<double>(peak) / 1024.0;
}

std::string ExportBytes()
{
    const SExportSource source = Source();
    std::string bytes = ExportHead(source, ExportKind::Text);
    AppendExportRows(source, ExportKind::Text, 0, kRows, bytes);
    return bytes;
}

// The baseline: the same bytes, made beforehand, written beside the target, flushed and renamed
// over it, as the export's safe replace must.
void BM_SafeReplaceWrite(benchmark::State& state)
{
    const std::string bytes = ExportBytes();
    const std::string path = TempPath("replaced.txt");
    for (auto _ : state) {
        if (!ReplaceScratchFileSafely(path, bytes))
            state.SkipWithError("cannot write");
    }
    std::remove(path.c_str());
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
}

// The same bytes, made beforehand, in one fwrite, not flushed.
void BM_PlainBufferedWrite(benchmark::State& state)
{
    const std::string bytes = ExportBytes();
    const std::string path = TempPath("plain.txt");
    for (auto _ : state) {
        if (!WritePlainScratchFile(path, bytes))
            state.SkipWithError("cannot write");
    }
    std::remove(path.c_str());
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["held_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
}

}  // namespace

// Counting the heap: every allocation of the process goes through these.
void* operator new(std::size_t size)
{
    void* p = std::malloc(size + sizeof(std::max_align_t));
    if (p == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    const std::size_t now = g_heapNow.fetch_add(size) + size;
    std::size_t peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {}
    return static_cast<char*>(p) + sizeof(std::max_align_t);
}

void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    char* block = static_cast<char*>(p) - sizeof(std::max_align_t);
    g_heapNow.fetch_sub(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeReplaceWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBufferedWrite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter(
        "BM_ExportText", "BM_SafeReplaceWrite", [](double measured, double baseline, const char*) {
            std::printf("export / the same bytes written beside, flushed and renamed: %.2f (at most 2 required)\n",
                        measured / baseline);
        });
    reporter.AlsoCompare("BM_ExportText", "BM_PlainBufferedWrite", [](double measured, double baseline, const char*) {
        std::printf("export / plain buffered write of the same bytes, not flushed: %.2f\n", measured / baseline);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
