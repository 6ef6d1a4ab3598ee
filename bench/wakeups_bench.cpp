// What the viewer's display costs the host on the real clock: processor time and wake-ups a
// second, standing still (until a key comes, a second later) and gliding at 1, 3 and 16 scan lines
// a frame, on a display of its own (the machine's thread alone) and in the window display (the
// built viewer in its window on an X server of its own, all its threads and the server).
// Wake-ups are voluntary context switches: each is a sleep that ended.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/real_clock.h"
#include "bench/separate_runs.h"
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

// Gliding at the argument's scan lines a frame for 70 frames, about a second (back up again from
// the end of the text).
void ViewerGliding(benchmark::State& state) {
    const auto speed = static_cast<int16_t>(state.range(0));
    PipeHost host;
    startViewer(host);
    Totals totals;
    for (auto _ : state) {
        const ThreadCost before = threadCost();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 70; ++i) {
            if (ScrollSpeed == 0) ScrollSpeed = static_cast<int16_t>(ViewPixel == 0 ? speed : -speed);
            advanceView();
            showView();
        }
        totals.add(before, threadCost(), start, 70);
    }
    totals.report(state);
}
BENCHMARK(ViewerGliding)->Arg(1)->Arg(3)->Arg(16)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The window display ---

// Processor time (from the scheduler's count) and voluntary context switches of all the threads
// of a process.
ThreadCost processCost(pid_t pid) {
    ThreadCost cost{0, 0};
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds) cost.cpu += nanoseconds / 1e9;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) cost.wakeups += std::stol(line.substr(24));
    }
    return cost;
}

// The output of a shell command, its last line end taken off.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe)) text += chunk;
        pclose(pipe);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void endProcess(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// An X server of its own (Xvfb, 1600 x 1000, no GPU) and the viewer in its window on it, over a
// text of 749 lines; both ended at the end.
class WindowRun {
public:
    explicit WindowRun(const std::string& viewer) {
        char pattern[] = "/tmp/wakeups-bench-XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "";
        std::ofstream text(folder_ + "/LEESMIJ.TXT", std::ios::binary);
        for (int i = 1; i <= 749; ++i)
            text << "Regel " << i << "  De tekst schuift regel voor regel omhoog onder de statusregel door.\r\n";
        text.close();
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        for (char c; read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
        close(fds[0]);
        if (number.empty()) return;
        display_ = ":" + number;
        viewer_ = fork();
        if (viewer_ == 0) {
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("VPC_DISPLAY", "window", 1);
            if (chdir(folder_.c_str()) != 0) _exit(126);
            execl(viewer.c_str(), viewer.c_str(), "LEESMIJ.TXT", static_cast<char*>(nullptr));
            _exit(127);
        }
        window_ = x("xdotool search --sync --onlyvisible --pid " + std::to_string(viewer_) + " | head -1");
    }
    ~WindowRun() {
        endProcess(viewer_);
        endProcess(server_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    bool shown() const { return !window_.empty(); }
    pid_t viewer() const { return viewer_; }
    pid_t server() const { return server_; }
    void type(const std::string& keys) const { x("xdotool windowfocus --sync " + window_ + " key --delay 0 " + keys); }

private:
    std::string x(const std::string& command) const { return output("DISPLAY=" + display_ + " timeout 30 " + command); }

    std::string folder_, display_, window_;
    pid_t server_ = -1, viewer_ = -1;
};

// The built viewer in its window gliding at the argument's scan lines a frame (that many Downs),
// measured over 2 s: wake-ups a second of all its threads, its processor time and the X server's
// as shares of a core. A fresh server and viewer each repetition. WAKEUPS_TXTVIEW names the
// viewer of another build (the build before a change, say) to measure instead.
void WindowGliding(benchmark::State& state) {
    const int speed = static_cast<int>(state.range(0));
    const char* other = std::getenv("WAKEUPS_TXTVIEW");
    const std::string viewer = other && *other ? other : BUILD_DIR "/programs/txtview/txtview";
    for (const char* tool : {"Xvfb", "xdotool"})
        if (output(std::string("command -v ") + tool).empty()) {
            state.SkipWithError((std::string(tool) + " is not installed (the test packages have it)").c_str());
            return;
        }
    double wakeups = 0, cpu = 0, server = 0, seconds = 0;
    for (auto _ : state) {
        const WindowRun run(viewer);
        if (!run.shown()) {
            state.SkipWithError("no window was shown");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::string downs;
        for (int i = 0; i < speed; ++i) downs += " Down";
        run.type(downs);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const ThreadCost before = processCost(run.viewer());
        const double serverBefore = processCost(run.server()).cpu;
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const ThreadCost after = processCost(run.viewer());
        const double serverAfter = processCost(run.server()).cpu;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wakeups += static_cast<double>(after.wakeups - before.wakeups);
        cpu += after.cpu - before.cpu;
        server += serverAfter - serverBefore;
        seconds += wall;
        state.SetIterationTime(wall);
    }
    state.counters["wakeups_per_s"] = wakeups / seconds;
    state.counters["cpu_per_wall"] = cpu / seconds;
    state.counters["xserver_cpu_per_wall"] = server / seconds;
    state.SetLabel(std::to_string(speed) + " scan line" + (speed > 1 ? "s" : "") + " a frame" +
                   (other && *other ? std::string(", ") + other : ""));
}

BENCHMARK(WindowGliding)->Arg(1)->Arg(3)->Arg(16)->Apply([](benchmark::internal::Benchmark* b) {
    bench::separateRuns(b, 5, benchmark::kMillisecond);
});

}  // namespace

BENCHMARK_MAIN();
