// Finding host files by DOS paths in a directory of 20,000 entries, as a program's PATH may hold:
// a lookup once the directory is known, a search along a PATH of two such directories for a
// file that is in neither, and, for comparison, a lookup that has to read the directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/dos/boot.h"
#include "pc/dos/lookup.h"
#include "pc/host/this_machine.h"
#include "platform/dos.h"

namespace {

constexpr int Entries = 20'000;

// A tree with two directories of 20,000 files, mapped as C:, left alone long enough that the
// directory table trusts what it read.
class BigTree {
public:
    BigTree() {
        char pattern[] = "/tmp/dos_lookup_bench_XXXXXX";
        if (mkdtemp(pattern)) root_ = pattern;
        for (const char* directory : {"bin", "sbin"}) {
            const std::string path = root_ + "/" + directory;
            mkdir(path.c_str(), 0755);
            for (int i = 0; i < Entries; ++i) {
                const int fd = open((path + "/tool" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0755);
                if (fd >= 0) close(fd);
            }
            age(path);
        }
        age(root_);
        setenv("VPC_DRIVES", ("C=" + root_).c_str(), 1);
        std::string program = root_ + "/pellidor";
        char* argv[] = {program.data(), nullptr};
        pc::bootDos(1, argv);
    }
    ~BigTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    static void age(const std::string& path) {
        const timeval old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        utimes(path.c_str(), old);
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

BigTree& tree() {
    static BigTree made;
    return made;
}

void LookupInAKnownDirectory(benchmark::State& state) {
    tree();
    for (auto _ : state) benchmark::DoNotOptimize(pc::lookUpHost(pc::thisDos(), "C:\\BIN\\TOOL12345"));
}
BENCHMARK(LookupInAKnownDirectory);

void SearchAlongAPathOfTwoBigDirectories(benchmark::State& state) {
    tree();
    const Text255 directories("C:\\BIN;C:\\SBIN");
    for (auto _ : state) benchmark::DoNotOptimize(dosFileSearch(Text255("COMMAND.COM"), directories));
}
BENCHMARK(SearchAlongAPathOfTwoBigDirectories);

void LookupThatReadsTheDirectory(benchmark::State& state) {
    const std::string bin = tree().root() + "/bin";
    long second = 1'000'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        const timeval changed[2] = {{++second, 0}, {second, 0}};  // another time: read again
        utimes(bin.c_str(), changed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(pc::lookUpHost(pc::thisDos(), "C:\\BIN\\TOOL12345"));
    }
}
BENCHMARK(LookupThatReadsTheDirectory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
