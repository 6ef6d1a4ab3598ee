// Giving aliases to a whole folder, as a listing of it does: folders of 0, 5,000 and 20,000 names
// that need aliases (a blank in each, one stem for all) and of plain names. The time per name
// should not grow with the folder: each stem keeps the number it got to.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos/boot.h"
#include "pc/dos/dos.h"
#include "pc/dos/names.h"
#include "pc/host/this_machine.h"

namespace {

// A fresh folder of `count` empty files, removed at the end.
class Folder {
public:
    Folder(int count, const char* format) {
        char pattern[] = "/tmp/folder_aliases_bench_XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
        for (int i = 0; i < count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, format, i);
            const int fd = open((path_ + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd >= 0) close(fd);
        }
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void listFolder(benchmark::State& state, const char* format) {
    const Folder folder(static_cast<int>(state.range(0)), format);
    std::vector<pc::ShownEntry> entries;
    for (auto _ : state) {
        pc::thisDos().power();  // no directory read yet
        benchmark::DoNotOptimize(pc::shownEntries(pc::thisDos(), folder.path(), entries));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ListingAFolderOfNamesThatNeedAliases(benchmark::State& state) { listFolder(state, "needs alias %05d.txt"); }
BENCHMARK(ListingAFolderOfNamesThatNeedAliases)->Arg(0)->Arg(5'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void ListingAFolderOfPlainNames(benchmark::State& state) { listFolder(state, "plain%05d.txt"); }
BENCHMARK(ListingAFolderOfPlainNames)->Arg(0)->Arg(5'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
