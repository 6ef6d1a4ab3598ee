// The menu program's inner costs: one pass of the main loop after a key (the menu redrawn), a
// submenu opened and closed again, and loading a menu file of 60 action lines and one of 1 MB of
// comments.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/real_clock.h"
#include "frontend/common/keys.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "screen/desktop.h"
#include "shell/main_menu.h"
#include "shell/menu_file.h"
#include "shell/menu_table.h"
#include "shell/shell.h"
#include "shell/submenu.h"

namespace {

namespace key = frontend::key;

// A keyboard that is never empty: when the program waits for a key, `next` gives it.
class KeyFeeder : public pc::Host {
public:
    std::deque<uint16_t> queued;
    uint16_t (*next)(KeyFeeder&) = nullptr;
    benchmark::State* state = nullptr;

    bool realTime() const override { return false; }
    void waitForInput(const pc::ScreenView&, pc::InputView& machine, int) override {
        if (queued.empty() && next) {
            const uint16_t k = next(*this);
            if (k) queued.push_back(k);
        }
        if (!queued.empty()) {
            machine.keyboard.push(queued.front());
            queued.pop_front();
        }
    }
};

// A fresh directory with the menu file in it, mapped as drive C:; removed at the end.
class MenuDrive {
public:
    explicit MenuDrive(const std::string& menu) {
        char pattern[] = "/tmp/shell_bench_XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
        std::ofstream(path_ + "/PELLIDOR.DAT", std::ios::binary) << menu;
        setenv("VPC_DRIVES", ("C=" + path_).c_str(), 1);
        std::string program = path_ + "/pellidor";
        char* argv[] = {program.data(), nullptr};
        pc::bootDos(1, argv);
    }
    ~MenuDrive() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

// Eight main entries; the first opens a submenu of six entries.
std::string mainMenuFile() {
    std::string file = "MAIN\r\nTITLE=Bench\r\nMENUTITLE=Hoofdmenu\r\nMENU_A=Onderdeel met submenu\r\n";
    for (int i = 2; i <= 8; ++i) file += "MENU_=Keuze " + std::to_string(i) + "\r\n<DOS>echo " + std::to_string(i) + "\r\n";
    file += "SUB\r\n";
    for (int i = 1; i <= 6; ++i) file += "SUBMENU_A=Subkeuze " + std::to_string(i) + "\r\n<CMD>echo sub\r\n";
    return file + "END\r\n";
}

// Sixty action lines over twelve main entries and two submenus, then END: as full as the table
// gets.
std::string sixtyActionFile() {
    std::string file = "; Vol menu\r\nMAIN\r\nTITLE=Zestig regels\r\nMENUTITLE=Hoofdmenu\r\n";
    int actions = 0;
    for (int i = 1; i <= 12; ++i) {
        file += "MENU_" + std::string(i <= 2 ? std::string(1, static_cast<char>('A' + i - 1)) : "") + "=Keuze " +
                std::to_string(i) + "\r\n";
        for (int a = 0; a < 3; ++a, ++actions) file += "  <TXT>Regel " + std::to_string(a) + " van keuze [SRC]\r\n";
    }
    file += "SUB\r\n";
    for (int i = 1; i <= 12; ++i) {
        file += "SUBMENU_" + std::string(i <= 6 ? "A" : "B") + "=Subkeuze " + std::to_string(i) + "\r\n";
        for (int a = 0; a < 2; ++a, ++actions) file += "<CMD>[SRC]\\PROG" + std::to_string(i) + ".EXE /x\r\n";
    }
    return actions == 60 ? file + "END\r\n" : std::string();
}

KeyFeeder feeder;

// The main menu on the desktop, as the start-up leaves it.
std::unique_ptr<MenuDrive> startMenu(const std::string& menu) {
    pc::switchOn(feeder);
    auto drive = std::make_unique<MenuDrive>(menu);
    if (!drive->ok()) return nullptr;
    MenuTable = MenuDefinition{};
    loadMenuFile("C:\\PELLIDOR.DAT");
    setupDesktop();
    drawTitleBox();
    drawMainWindow();
    MainSelection = 1;
    QuitFlag = false;
    return drive;
}

// One pass of the main loop: the Down key read and acted on, the hint and all entry rows drawn
// again. The real main loop runs; each key it asks for is one iteration, and once the
// iterations are done it is answered with Esc and Enter (the quit question, answered yes).
void MainMenuKey(benchmark::State& state) {
    const auto drive = startMenu(mainMenuFile());
    if (!drive) {
        state.SkipWithError("no menu directory");
        return;
    }
    feeder.state = &state;
    feeder.next = [](KeyFeeder& f) -> uint16_t {
        if (f.state->KeepRunning()) return key::Down;
        f.queued = {key::Esc, key::Enter};
        f.next = nullptr;
        return 0;
    };
    runMainMenu();
    if (!QuitFlag) state.SkipWithError("the main loop did not end");
}
BENCHMARK(MainMenuKey);

// Enter on a main entry with a submenu: the screen saved, the submenu window drawn with its
// rows, then Esc: the screen restored.
void SubmenuOpenClose(benchmark::State& state) {
    const auto drive = startMenu(mainMenuFile());
    if (!drive) {
        state.SkipWithError("no menu directory");
        return;
    }
    feeder.next = [](KeyFeeder&) -> uint16_t { return key::Esc; };
    for (auto _ : state) openMainEntry(1, MenuTable.items[1].caption);
    feeder.next = nullptr;
}
BENCHMARK(SubmenuOpenClose);

// The loader on a file of 60 action lines (the most the table holds) and its closing END.
void LoadMenu60Actions(benchmark::State& state) {
    const std::string menu = sixtyActionFile();
    const auto drive = menu.empty() ? nullptr : startMenu(menu);
    if (!drive) {
        state.SkipWithError("no menu file");
        return;
    }
    for (auto _ : state) {
        MenuTable = MenuDefinition{};
        loadMenuFile("C:\\PELLIDOR.DAT");
        benchmark::DoNotOptimize(MenuTable.actionCount);
    }
    if (MenuTable.actionCount != 61 || MenuTable.groups[0].last != 12) state.SkipWithError("the menu did not load whole");
}
BENCHMARK(LoadMenu60Actions)->Unit(benchmark::kMicrosecond);

// The loader on the five-entry menu of the comparison with other programs (five_entries.dat),
// alone (0) and after 1 MB of comment lines (1), on a host whose keyboard costs a system call to
// look at, as a terminal's does: the time of one load, the looks at the keyboard it made and the
// bytes it read a second.
class CountedKeyboard : public bench::PipeHost {
public:
    long looks = 0;
    void pollInput(pc::InputView& m) override {
        ++looks;
        PipeHost::pollInput(m);
    }
};

void LoadMenuAfterComments(benchmark::State& state) {
    std::ifstream small(std::string(SOURCE_DIR) + "/bench/five_entries.dat", std::ios::binary);
    std::string menu((std::istreambuf_iterator<char>(small)), std::istreambuf_iterator<char>());
    if (state.range(0) == 1) {
        const std::string comment = "; Commentaar dat de lader overslaat, regel na regel, tot er een megabyte staat.\r\n";
        std::string comments;
        while (comments.size() < (1u << 20)) comments += comment;
        menu = comments + menu;
    }
    static CountedKeyboard keyboard;
    pc::switchOn(keyboard);
    const MenuDrive drive(menu);
    if (!drive.ok() || menu.size() < 300) {
        state.SkipWithError("no menu file");
        return;
    }
    keyboard.looks = 0;
    for (auto _ : state) {
        MenuTable = MenuDefinition{};
        loadMenuFile("C:\\PELLIDOR.DAT");
        benchmark::DoNotOptimize(MenuTable.groups[0].last);
    }
    if (MenuTable.groups[0].last != 5) state.SkipWithError("the menu did not load whole");
    state.counters["keyboard_looks"] =
        benchmark::Counter(static_cast<double>(keyboard.looks), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(menu.size()));
}
BENCHMARK(LoadMenuAfterComments)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
