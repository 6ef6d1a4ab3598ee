// A program that waits for the retrace on a real clock: it must sleep, not spin. Reports the CPU
// time used per second of frames (user + system) while waiting for 70 retraces, about a second.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "bench/real_clock.h"
#include "pc/machine.h"
#include "platform/ports.h"

namespace {

using bench::cpuSeconds;
using bench::RealTimeHost;

// The two waits of the scrolling display, frame after frame.
void RetraceWaitRealClock(benchmark::State& state) {
    RealTimeHost host;
    pc::machine().powerOn(host);
    const int frames = static_cast<int>(state.range(0));
    double cpu = 0, wall = 0;
    long reads = 0;
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            while (portIn(0x3DA) & 0x08) ++reads;
            while (!(portIn(0x3DA) & 0x08)) ++reads;
        }
        cpu += cpuSeconds() - cpuBefore;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    }
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["frames_per_s"] = static_cast<double>(frames) * static_cast<double>(state.iterations()) / wall;
    state.counters["reads_per_frame"] = static_cast<double>(reads) / (static_cast<double>(frames) * static_cast<double>(state.iterations()));
}
BENCHMARK(RetraceWaitRealClock)->Arg(70)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
