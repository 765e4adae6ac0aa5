#pragma once
// Benchmarks print their times as ratios to a baseline measured in the same run, never as
// absolute goals that depend on the machine.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    // One line per (case, baseline): time per iteration and the ratio.
    void PrintRatios(const char* title, const std::vector<std::pair<std::string, std::string>>& pairs) const {
        std::printf("\n%s\n", title);
        for (auto& [name, baseline] : pairs) {
            auto a = seconds_.find(name);
            auto b = seconds_.find(baseline);
            if (a == seconds_.end() || b == seconds_.end() || b->second <= 0) continue;
            std::printf("  %-26s %9.4f ms  x%8.1f %s\n", name.c_str(), a->second * 1e3, a->second / b->second,
                        baseline.c_str());
        }
    }

private:
    std::map<std::string, double> seconds_;
};

// Runs every registered benchmark and prints the ratios.
inline int RunWithRatios(int argc, char** argv, const char* title,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(title, pairs);
    benchmark::Shutdown();
    return 0;
}
