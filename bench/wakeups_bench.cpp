// What the viewer's display costs the host on the real clock: processor time and wake-ups a
// second, standing still (until a key comes, a second later) and gliding at one scan line a frame.
// Wake-ups are the machine thread's voluntary context switches: each is a sleep that ended.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "bench/real_clock.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "viewer/line_store.h"
#include "viewer/run_viewer.h"

namespace {

using bench::PipeHost;

struct ThreadCost {
    double cpu;
    long wakeups;
};

ThreadCost threadCost() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
            usage.ru_nvcsw};
}

void fillText() {
    for (int n = 1; n <= LineStoreEntries; ++n) {
        LineStore[n].clear();
        for (int i = 0; i < 80; ++i) LineStore[n].appendChar(static_cast<char>('!' + (n + i) % 90));
    }
    LineCount = LineStoreEntries;
}

// What the host gave the viewer over the measured runs.
struct Totals {
    double cpu = 0, wall = 0;
    long wakeups = 0;
    uint64_t frames = 0;

    void add(const ThreadCost& before, const ThreadCost& after, std::chrono::steady_clock::time_point start,
             uint64_t framesRun) {
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += after.cpu - before.cpu;
        wakeups += after.wakeups - before.wakeups;
        frames += framesRun;
    }
    void report(benchmark::State& state) const {
        state.counters["cpu_per_wall"] = cpu / wall;
        state.counters["wakeups_per_s"] = static_cast<double>(wakeups) / wall;
        state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
    }
};

// The viewer set up on the pipe host, over a text of every line the store holds.
void startViewer(PipeHost& host) {
    pc::switchOn(host);
    fillText();
    setUpView();
}

// Standing still: the display loop runs until a key typed a second later is read.
void ViewerStandingStill(benchmark::State& state) {
    PipeHost host;
    startViewer(host);
    Totals totals;
    for (auto _ : state) {
        const ThreadCost before = threadCost();
        const uint64_t frameBefore = pc::thisScreen().frame();
        const auto start = std::chrono::steady_clock::now();
        std::thread typist([&host] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            host.type(0x1E61);
        });
        LastKeyChar = 0xFF;
        while (LastKeyChar == 0xFF) {
            advanceView();
            showView();
        }
        totals.add(before, threadCost(), start, pc::thisScreen().frame() - frameBefore);
        typist.join();
    }
    totals.report(state);
}
BENCHMARK(ViewerStandingStill)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Gliding at one scan line a frame for 70 frames, about a second.
void ViewerGliding(benchmark::State& state) {
    PipeHost host;
    startViewer(host);
    Totals totals;
    for (auto _ : state) {
        const ThreadCost before = threadCost();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 70; ++i) {
            if (ScrollSpeed == 0) ScrollSpeed = static_cast<int16_t>(ViewPixel == 0 ? 1 : -1);
            advanceView();
            showView();
        }
        totals.add(before, threadCost(), start, 70);
    }
    totals.report(state);
}
BENCHMARK(ViewerGliding)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
