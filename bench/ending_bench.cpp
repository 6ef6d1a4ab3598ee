// How soon the built programs end once asked, each on a pseudo-terminal of its own as in a
// terminal window: SIGTERM, SIGHUP and a typed Ctrl-C while a program reads a file that never
// ends a line (/dev/zero as its menu file or text), while the menu loads a menu file of 256 MB of
// comments (code page 437), and Esc or Ctrl-C typed after thousands of
// Downs typed ahead of the viewer. Each figure is the time from the request to the end of the
// process (seen on its pid descriptor), over fresh runs: median, mean, min and max.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/separate_runs.h"
#include "support/process.h"
#include "support/terminal_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// A menu file of 256 MB of comments in code page 437, written once (a file with no blocks on disk
// would do as well, but the kernel reads such holes in stalls of tens of milliseconds, which a
// signal then waits for), and removed at the end.
class HugeMenu {
public:
    HugeMenu() {
        char pattern[] = "/tmp/ending-bench-menu-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) return;
        close(fd);
        path_ = pattern;
        const std::string line = "; Commentaar in codetabel 437: caf\x82, \x82\x82n, regel na regel.\r\n";
        std::string block;
        while (block.size() < (1u << 20)) block += line;
        std::ofstream file(path_, std::ios::binary);
        for (int mb = 0; mb < 256; ++mb) file << block;
    }
    ~HugeMenu() { std::filesystem::remove(path_); }
    HugeMenu(const HugeMenu&) = delete;
    HugeMenu& operator=(const HugeMenu&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A fresh folder with both programs, a menu file (one that never ends a line, /dev/zero, unless
// another is named) and a text of 400 lines.
class Folder {
public:
    explicit Folder(const std::string& menu = "/dev/zero") {
        char pattern[] = "/tmp/ending-bench-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
        for (const char* program : {"pellidor", "txtview"})
            std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/" + program + "/" + program,
                                            path_ + "/" + program);
        std::filesystem::create_symlink(menu, path_ + "/PELLIDOR.DAT");
        std::ofstream text(path_ + "/LEESMIJ.TXT", std::ios::binary);
        for (int i = 1; i <= 400; ++i) text << "Regel " << i << " van de tekst\r\n";
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

support::TerminalProcess start(const Folder& folder, const std::string& program, const std::string& argument) {
    support::TerminalRun run{.program = folder.path() + "/" + program, .directory = folder.path(),
                             .environment = {{"COLORTERM", "truecolor"}}};
    if (!argument.empty()) run.arguments.push_back(argument);
    return support::TerminalProcess(run);
}

// Waits for the end of a run asked to end at `asked`; the seconds it took, or -1 (with the
// benchmark stopped) when it did not end as it should.
double secondsToEnd(benchmark::State& state, support::TerminalProcess& run, Clock::time_point asked, int exitCode) {
    const support::Ending ending = run.wait(60000);
    const double seconds = std::chrono::duration<double>(Clock::now() - asked).count();
    if (!ending.ended || ending.exitCode != exitCode) {
        state.SkipWithError(("ended with " + std::to_string(ending.exitCode) + ", not " + std::to_string(exitCode)).c_str());
        return -1;
    }
    return seconds;
}

enum Program { Menu, Viewer, MenuOnAHugeFile };
enum Request { Term, HangUp, CtrlC };

// args: the program (menu, viewer), the request (SIGTERM, SIGHUP, Ctrl-C typed).
void EndDuringEndlessRead(benchmark::State& state) {
    const auto program = static_cast<Program>(state.range(0));
    const auto request = static_cast<Request>(state.range(1));
    const int exitCode = request == Term ? 128 + SIGTERM : request == HangUp ? 128 + SIGHUP : 128 + SIGINT;
    for (auto _ : state) {
        static const HugeMenu huge;
        const Folder folder(program == MenuOnAHugeFile ? huge.path() : "/dev/zero");
        support::TerminalProcess run =
            program == Viewer ? start(folder, "txtview", "/dev/zero") : start(folder, "pellidor", "");
        // Busy reading: a tenth of a second of processor time spent on it.
        if (!support::waitForProcessorTime(run.pid(), 0.1, 60000)) {
            state.SkipWithError("the program did not start reading");
            break;
        }
        const auto asked = Clock::now();
        if (request == Term) run.signal(SIGTERM);
        else if (request == HangUp) run.signal(SIGHUP);
        else run.type("\x03");
        const double seconds = secondsToEnd(state, run, asked, exitCode);
        if (seconds < 0) break;
        state.SetIterationTime(seconds);
    }
    state.SetLabel(std::string(program == Menu ? "menu" : program == Viewer ? "viewer" : "menu on a huge file") + ", " +
                   (request == Term ? "SIGTERM" : request == HangUp ? "SIGHUP" : "Ctrl-C"));
}

// args: Downs typed ahead, the last key (0 Esc, 1 Ctrl-C), the pause between them in ms.
void KeyAfterTypedAheadDowns(benchmark::State& state) {
    const int downs = static_cast<int>(state.range(0));
    const bool ctrlC = state.range(1) != 0;
    const int pauseMs = static_cast<int>(state.range(2));
    std::string keys;
    for (int i = 0; i < downs; ++i) keys += "\x1b[B";
    for (auto _ : state) {
        const Folder folder;
        support::TerminalProcess run = start(folder, "txtview", "LEESMIJ.TXT");
        if (!run.readUntil("Regel 1 ", 60000)) {
            state.SkipWithError("the viewer showed no text");
            break;
        }
        run.type(keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        const auto asked = Clock::now();
        run.type(ctrlC ? "\x03" : "\x1b");
        const double seconds = secondsToEnd(state, run, asked, 0);
        if (seconds < 0) break;
        state.SetIterationTime(seconds);
    }
    state.SetLabel((ctrlC ? "Ctrl-C " : "Esc ") + std::string(pauseMs ? "1 s after " : "straight after ") +
                   std::to_string(downs) + " Downs");
}

void runs(benchmark::internal::Benchmark* b, int repetitions) { bench::separateRuns(b, repetitions, benchmark::kMillisecond); }

BENCHMARK(EndDuringEndlessRead)
    ->ArgsProduct({{Menu, Viewer, MenuOnAHugeFile}, {Term, HangUp, CtrlC}})
    ->Apply([](benchmark::internal::Benchmark* b) { runs(b, 15); });
BENCHMARK(KeyAfterTypedAheadDowns)
    ->Args({2000, 0, 1000})
    ->Args({2000, 0, 0})
    ->Args({1000, 1, 0})
    ->Apply([](benchmark::internal::Benchmark* b) { runs(b, 9); });

}  // namespace

BENCHMARK_MAIN();
