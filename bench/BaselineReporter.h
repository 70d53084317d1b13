#pragma once

// A console reporter that keeps the real time of every run by benchmark name and, after the
// table, hands the two times a bench compares (the measured one and its baseline from the same
// run: the medians with repetitions, else the single runs) to the bench's own summary line. A
// pair may compare processor times instead (AlsoCompareCpu): of every thread of the process
// where the benchmarks measure it (MeasureProcessCPUTime), else of the benchmark's thread.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CBaselineReporter final : public benchmark::ConsoleReporter {
public:
    // suffix: "_median" or "".
    using Summary = std::function<void(double measured, double baseline, const char* suffix)>;

    // A reporter whose bench reads only counters (Counter) once the benchmarks have run.
    CBaselineReporter() = default;
    CBaselineReporter(std::string measured, std::string baseline, Summary summary)
    {
        AlsoCompare(std::move(measured), std::move(baseline), std::move(summary));
    }

    // Another pair of the same run, summarised after the first.
    void AlsoCompare(std::string measured, std::string baseline, Summary summary)
    {
        m_pairs.push_back({std::move(measured), std::move(baseline), std::move(summary), false});
    }
    // Another pair, compared by their processor times.
    void AlsoCompareCpu(std::string measured, std::string baseline, Summary summary)
    {
        m_pairs.push_back({std::move(measured), std::move(baseline), std::move(summary), true});
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0) {
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
                m_cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
                m_counters[run.benchmark_name()] = run.counters;
            }
    }

    // A counter of a benchmark's run (its median with repetitions), once the benchmarks have run.
    [[nodiscard]] std::optional<double> Counter(const std::string& benchmark, const std::string& counter) const
    {
        for (const char* suffix : {"_median", ""}) {
            const auto found = m_counters.find(benchmark + suffix);
            if (found == m_counters.end())
                continue;
            const auto value = found->second.find(counter);
            if (value != found->second.end())
                return value->second.value;
        }
        return std::nullopt;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Pair& pair : m_pairs)
            Summarise(pair);
    }

private:
    struct Pair {
        std::string measured;
        std::string baseline;
        Summary summary;
        bool cpu;
    };

    void Summarise(const Pair& pair) const
    {
        const std::map<std::string, double>& times = pair.cpu ? m_cpuTimes : m_times;
        for (const char* suffix : {"_median", ""}) {
            const auto measured = times.find(pair.measured + suffix);
            const auto baseline = times.find(pair.baseline + suffix);
            if (measured != times.end() && baseline != times.end() && baseline->second > 0) {
                pair.summary(measured->second, baseline->second, suffix);
                return;
            }
        }
    }

    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_times;     // real
    std::map<std::string, double> m_cpuTimes;  // processor
    std::map<std::string, benchmark::UserCounters> m_counters;
};
