#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Prints measured / floor against its bound; without a bound, the ratio only puts another in
// scale. A zero on either side (a benchmark that did not run) prints "not measured".
inline void printRatio(const char* what, double measured, double floor,
                       std::optional<double> bound) {
    if (measured <= 0 || floor <= 0) {
        std::printf("%-52s not measured\n", what);
        return;
    }
    const double ratio = measured / floor;
    if (!bound) {
        std::printf("%-52s %.2fx (no bound, for scale)\n", what, ratio);
        return;
    }
    std::printf("%-52s %.2fx (bound %.1fx) %s\n", what, ratio, *bound,
                ratio <= *bound ? "within" : "OVER");
}

// Remembers each benchmark's mean time per iteration beside the usual console output, so a
// benchmark program can print the ratios its goals are stated in, all measured in one run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuSeconds_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Zero when the benchmark did not run.
    double time(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? 0.0 : found->second;
    }

    // The processor time per iteration (of the whole process where the benchmark asks for it).
    double cpuTime(const std::string& name) const {
        const auto found = cpuSeconds_.find(name);
        return found == cpuSeconds_.end() ? 0.0 : found->second;
    }

  private:
    std::map<std::string, double> seconds_;
    std::map<std::string, double> cpuSeconds_;
};
