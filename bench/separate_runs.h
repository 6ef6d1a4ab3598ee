// Benchmarks whose every run stands alone (a program started and ended, a wait for a retrace):
// one iteration a repetition, timed by the benchmark itself, and the repetitions' mean, median,
// spread, smallest and largest reported instead of each run.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
inline double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

inline void separateRuns(benchmark::internal::Benchmark* b, int repetitions, benchmark::TimeUnit unit) {
    b->Iterations(1)
        ->Repetitions(repetitions)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(unit);
}

}  // namespace bench
