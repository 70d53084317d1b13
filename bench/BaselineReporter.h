#pragma once

// A console reporter that keeps the real time of every run by benchmark name and, after the
// table, hands the two times a bench compares (the measured one and its baseline from the same
// run: the medians with repetitions, else the single runs) to the bench's own summary line.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CBaselineReporter final : public benchmark::ConsoleReporter {
public:
    // suffix: "_median" or "".
    using Summary = std::function<void(double measured, double baseline, const char* suffix)>;

    CBaselineReporter(std::string measured, std::string baseline, Summary summary)
        : m_measured(std::move(measured)), m_baseline(std::move(baseline)), m_summary(std::move(summary))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* suffix : {"_median", ""}) {
            const auto measured = m_times.find(m_measured + suffix);
            const auto baseline = m_times.find(m_baseline + suffix);
            if (measured != m_times.end() && baseline != m_times.end() && baseline->second > 0) {
                m_summary(measured->second, baseline->second, suffix);
                return;
            }
        }
    }

private:
    std::string m_measured;
    std::string m_baseline;
    Summary m_summary;
    std::map<std::string, double> m_times;
};
