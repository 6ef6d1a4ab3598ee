// The viewer's work: one frame of the display loop without its wait for the retrace, one whole
// frame on the virtual clock, and loading a text of 749 lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/real_clock.h"
#include "frontend/headless/headless.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "viewer/line_store.h"
#include "viewer/run_viewer.h"
#include "viewer/text_loading.h"

namespace {

frontend::HeadlessHost host;

void fillText() {
    for (int n = 1; n <= LineStoreEntries; ++n) {
        LineStore[n].clear();
        for (int i = 0; i < 80; ++i) LineStore[n].appendChar(static_cast<char>('!' + (n + i) % 90));
    }
    LineCount = LineStoreEntries;
}

// Keeps the text moving: at either end the speed turns round.
void keepMoving(int speed) {
    if (ScrollSpeed == 0) ScrollSpeed = static_cast<int16_t>(ViewPixel == 0 ? speed : -speed);
}

// Steps 1 to 6 of a frame: the key test, the clamps, the rows that enter the view, the new
// position. The register writes and their wait for the retrace are left out.
void ViewerFrameWithoutWait(benchmark::State& state) {
    pc::switchOn(host);
    fillText();
    setUpView();
    const int speed = static_cast<int>(state.range(0));
    for (auto _ : state) {
        keepMoving(speed);
        advanceView();
    }
    benchmark::DoNotOptimize(ViewPixel);
}
BENCHMARK(ViewerFrameWithoutWait)->Arg(1)->Arg(16)->Arg(100);

// A whole frame on the virtual clock, the retrace waits included (the clock jumps from edge to
// edge, so this is the cost of the polling itself).
void ViewerFrameVirtualClock(benchmark::State& state) {
    pc::switchOn(host);
    fillText();
    setUpView();
    const int speed = static_cast<int>(state.range(0));
    for (auto _ : state) {
        keepMoving(speed);
        advanceView();
        showView();
    }
    benchmark::DoNotOptimize(ViewPixel);
}
BENCHMARK(ViewerFrameVirtualClock)->Arg(1)->Arg(100);

using bench::cpuSeconds;
using bench::RealTimeHost;

// The display loop on the real clock, 70 frames (about a second) a round: the waits for the
// retrace sleep, so the CPU time is a small part of the time that passes.
void ViewerRealClock(benchmark::State& state) {
    RealTimeHost realTime;
    pc::switchOn(realTime);
    fillText();
    setUpView();
    double cpu = 0, wall = 0;
    int frames = 0;
    const uint64_t firstFrame = pc::thisScreen().frame();
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        for (int i = 0; i < 70; ++i, ++frames) {
            keepMoving(1);
            advanceView();
            showView();
        }
        cpu += cpuSeconds() - cpuBefore;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    }
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["frames_per_s"] = frames / wall;
    state.counters["retraces_per_frame"] = static_cast<double>(pc::thisScreen().frame() - firstFrame) / frames;
}
BENCHMARK(ViewerRealClock)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading a text from a real file through the DOS services: `write` makes LEESMIJ.TXT in a fresh
// directory, and a load must give `lineCount` lines.
template <typename Write>
void loadFile(benchmark::State& state, Write write, int lineCount) {
    pc::switchOn(host);
    char pattern[] = "/tmp/viewer_bench_XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string dir = pattern;
    write(dir + "/LEESMIJ.TXT");
    char saved[PATH_MAX];
    if (!getcwd(saved, sizeof saved) || chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot enter the directory");
        return;
    }
    char name[] = "txtview";
    char* argv[] = {name, nullptr};
    setenv("VPC_DRIVES", ("C=" + dir).c_str(), 1);
    pc::bootDos(1, argv);
    for (auto _ : state) {
        loadText();
        benchmark::DoNotOptimize(LineCount);
    }
    if (LineCount != lineCount) state.SkipWithError("the text did not load whole");
    if (chdir(saved) != 0) state.SkipWithError("cannot go back");
    std::filesystem::remove_all(dir);
}

// A text of 749 lines, with tabs.
void LoadText749(benchmark::State& state) {
    loadFile(
        state,
        [](const std::string& path) {
            std::ofstream file(path, std::ios::binary);
            for (int i = 1; i <= 749; ++i)
                file << "Regel " << i << "\tmet een tab,\tnog een, en dan tekst tot ver voorbij kolom tachtig: "
                     << std::string(i % 40, '=') << "\r\n";
        },
        751);
}
BENCHMARK(LoadText749)->Unit(benchmark::kMicrosecond);

// A line of 256 MiB (in the page cache) between two short ones: the rest of the long line is
// passed over in long steps.
void LoadLongLine(benchmark::State& state) {
    loadFile(
        state,
        [](const std::string& path) {
            std::ofstream file(path, std::ios::binary);
            file << "eerste\r\n";
            const std::string step(1 << 20, 'x');
            for (int i = 0; i < 256; ++i) file << step;
            file << "\r\nlaatste\r\n";
        },
        25);
}
BENCHMARK(LoadLongLine)->Unit(benchmark::kMillisecond);

// A line of 64 GiB that is a hole of a sparse file: passed over unread.
void LoadSparseLine(benchmark::State& state) {
    loadFile(
        state,
        [](const std::string& path) {
            std::ofstream(path, std::ios::binary) << "eerste\r\n";
            std::filesystem::resize_file(path, (std::uintmax_t{64} << 30) + 8);
            std::ofstream(path, std::ios::binary | std::ios::app) << "\r\nlaatste\r\n";
        },
        25);
}
BENCHMARK(LoadSparseLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
