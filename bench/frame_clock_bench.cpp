// A program that waits for the retrace on a real clock: it must sleep, not spin (the CPU time
// used per second of frames while waiting for 70 retraces, about a second), and the clock keeps
// its pace: what the first wait for the retrace costs a program started at any moment, how far
// apart the retraces a program sees lie and how late against 70.087 a second, and how soon the
// retrace after a key comes when the host slept until the key.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "bench/real_clock.h"
#include "bench/separate_runs.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "platform/keyboard.h"
#include "platform/ports.h"

namespace {

using bench::cpuSeconds;
using bench::PipeHost;
using bench::RealTimeHost;
using Clock = std::chrono::steady_clock;
constexpr double FrameSeconds = 449.0 * 900.0 / 28'322'000.0;

void waitDisplay() {
    while (portIn(0x3DA) & 0x08) {
    }
}
void waitRetrace() {
    while (!(portIn(0x3DA) & 0x08)) {
    }
}
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The two waits of the scrolling display, frame after frame.
void RetraceWaitRealClock(benchmark::State& state) {
    RealTimeHost host;
    pc::switchOn(host);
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

// The first wait for the retrace of a program started at a moment after power-on that moves
// through a frame from one run to the next.
void FirstRetraceWaitRealClock(benchmark::State& state) {
    RealTimeHost host;
    int run = 0;
    for (auto _ : state) {
        pc::switchOn(host);
        std::this_thread::sleep_for(std::chrono::microseconds(1'300 * (run++ % 11)));
        const auto start = Clock::now();
        waitRetrace();
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(FirstRetraceWaitRealClock)->Apply([](benchmark::internal::Benchmark* b) {
    bench::separateRuns(b, 22, benchmark::kMicrosecond);
});

// The retraces a program sees that waits for them frame after frame for two seconds: the time
// between two, and how late each comes against the frame rate, counted from the first.
void RetracePacingRealClock(benchmark::State& state) {
    RealTimeHost host;
    pc::switchOn(host);
    constexpr int Frames = 140;
    double shortest = 1, longest = 0, latest = 0, total = 0;
    for (auto _ : state) {
        waitDisplay();
        waitRetrace();
        const auto first = Clock::now();
        auto previous = first;
        for (int i = 1; i <= Frames; ++i) {
            waitDisplay();
            waitRetrace();
            const auto now = Clock::now();
            const double gap = std::chrono::duration<double>(now - previous).count();
            shortest = std::min(shortest, gap);
            longest = std::max(longest, gap);
            latest = std::max(latest, std::chrono::duration<double>(now - first).count() - i * FrameSeconds);
            previous = now;
        }
        total += std::chrono::duration<double>(previous - first).count();
    }
    const double frames = static_cast<double>(Frames) * static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = frames / total;
    state.counters["gap_ms_min"] = shortest * 1e3;
    state.counters["gap_ms_max"] = longest * 1e3;
    state.counters["late_ms_max"] = latest * 1e3;
}
BENCHMARK(RetracePacingRealClock)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A program that waits for the retrace and polls the keyboard while nothing changes: the host
// sleeps until a key. From the key typed to the first retrace the program sees after reading it.
void KeyToRetraceRealClock(benchmark::State& state) {
    PipeHost host;
    pc::switchOn(host);
    for (auto _ : state) {
        Clock::time_point typed;
        std::thread typist([&host, &typed] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            typed = Clock::now();
            host.type(0x1E61);
        });
        bool read = false;
        while (!read) {
            read = keyboardHasKey();
            if (read) keyboardRead();
            waitDisplay();
            portOutWord(0x3D4, 0x010D);
            waitRetrace();
            portOutWord(0x3D4, 0x0108);
        }
        const double seconds = secondsSince(typed);
        typist.join();
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(KeyToRetraceRealClock)->Apply([](benchmark::internal::Benchmark* b) {
    bench::separateRuns(b, 15, benchmark::kMillisecond);
});

}  // namespace

BENCHMARK_MAIN();
