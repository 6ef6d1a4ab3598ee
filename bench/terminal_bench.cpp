// The terminal writer: the bytes and the time for the whole main menu (a terminal that shows
// nothing yet) and for one move of the highlight (the screens before and after Down, one after
// the other). For the move it also states the floor: the fewest bytes that can express it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/keys.h"
#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/picture.h"
#include "pc/dos_boot.h"
#include "pc/machine.h"
#include "screen/desktop.h"
#include "shell/main_menu.h"
#include "shell/menu_file.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"

namespace {

using frontend::TerminalPicture;

frontend::TerminalPicture Before, After;  // the main menu before and after one Down

// Takes the picture each time the main loop waits for a key: first Before (then Down), then
// After (then Esc and Enter: the quit question answered yes).
class PictureTaker : public pc::Host {
public:
    int asked = 0;
    bool realTime() const override { return false; }
    void waitForInput(pc::Machine& machine, int) override {
        ++asked;
        if (asked == 1) {
            frontend::composePicture(machine.vga, machine.memory, Before, frontend::ColourDepth::Direct);
            machine.keyboard.push(frontend::key::Down);
        } else if (asked == 2) {
            frontend::composePicture(machine.vga, machine.memory, After, frontend::ColourDepth::Direct);
            machine.keyboard.push(frontend::key::Esc);
            machine.keyboard.push(frontend::key::Enter);
        }
    }
};

bool takePictures() {
    static bool taken = false;
    if (taken) return true;
    static PictureTaker host;
    pc::machine().powerOn(host);
    char pattern[] = "/tmp/terminal_bench_XXXXXX";
    if (!mkdtemp(pattern)) return false;
    const std::string dir = pattern;
    std::filesystem::copy_file(std::string(SOURCE_DIR) + "/bench/five_entries.dat", dir + "/PELLIDOR.DAT");
    setenv("VPC_DRIVES", ("C=" + dir).c_str(), 1);
    std::string program = dir + "/pellidor";
    char* argv[] = {program.data(), nullptr};
    pc::bootDos(1, argv);
    loadMenuFile("C:\\PELLIDOR.DAT");
    setupDesktop();
    drawTitleBox();
    drawMainWindow();
    MainSelection = 1;
    QuitFlag = false;
    runMainMenu();
    std::filesystem::remove_all(dir);
    taken = host.asked >= 2 && QuitFlag;
    return taken;
}

// The fewest bytes that take a terminal showing `from` to `to`: the UTF-8 glyph of every changed
// cell; one cursor jump for each run of changed cells on a row, the shorter of "ESC [ n C" (on
// along the row) and "ESC [ row ; column H"; and one colour change wherever the colours of the
// changed cells, in writing order, differ from the cell written before (only the colours that
// differ; the first changed cell sets both, as the terminal's colours are not known to match).
size_t floorBytes(const TerminalPicture& from, const TerminalPicture& to) {
    size_t bytes = 0;
    bool any = false;
    frontend::TerminalCell last;
    int lastRow = -1, nextColumn = -1;  // where the cursor stands after the last glyph
    for (int row = 0; row < pc::ScreenRows; ++row) {
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const frontend::TerminalCell& cell = to.cells[row][column];
            if (cell == from.cells[row][column]) continue;
            std::string sequence;
            if (row != lastRow || column != nextColumn) {
                std::string absolute;
                frontend::appendCursorMove(absolute, column, row);
                std::string forward = "\x1b[";
                if (column - nextColumn > 1) forward += std::to_string(column - nextColumn);
                forward += 'C';
                sequence += row == lastRow && column > nextColumn && forward.size() < absolute.size() ? forward : absolute;
            }
            const bool fg = !any || !(cell.foreground == last.foreground);
            const bool bg = !any || !(cell.background == last.background);
            if (fg || bg) {
                std::string parameters;
                if (fg) frontend::appendColourParameters(parameters, false, cell.foreground, frontend::ColourDepth::Direct);
                if (fg && bg) parameters += ';';
                if (bg) frontend::appendColourParameters(parameters, true, cell.background, frontend::ColourDepth::Direct);
                sequence += "\x1b[" + parameters + "m";
            }
            any = true;
            last = cell;
            frontend::appendGlyph(sequence, cell.character);
            bytes += sequence.size();
            lastRow = row;
            nextColumn = column + 1;
        }
    }
    return bytes;
}

int changedCells(const TerminalPicture& from, const TerminalPicture& to) {
    int changed = 0;
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) changed += !(from.cells[row][column] == to.cells[row][column]);
    return changed;
}

// The whole main menu into a terminal that shows nothing known.
void TerminalFullScreen(benchmark::State& state) {
    if (!takePictures()) {
        state.SkipWithError("no pictures of the menu");
        return;
    }
    frontend::CellWriter writer;
    std::string out;
    for (auto _ : state) {
        writer.forget();
        out.clear();
        writer.render(Before, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(TerminalFullScreen);

// One highlight move: the terminal shows one screen, the writer brings it to the other; the two
// moves (down and back up) alternate. The bytes of the Down alone are set against its floor.
void TerminalHighlightMove(benchmark::State& state) {
    if (!takePictures()) {
        state.SkipWithError("no pictures of the menu");
        return;
    }
    frontend::CellWriter writer;
    std::string out;
    writer.render(Before, out);
    size_t bytes = 0;
    long moves = 0;
    bool down = true;
    for (auto _ : state) {
        out.clear();
        writer.render(down ? After : Before, out);
        bytes += out.size();
        ++moves;
        down = !down;
    }
    // The Down itself, from the whole menu just written, as the program's first key gives it.
    frontend::CellWriter fresh;
    fresh.render(Before, out);
    out.clear();
    fresh.render(After, out);
    const double floor = static_cast<double>(floorBytes(Before, After));
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(moves);
    state.counters["down_bytes"] = static_cast<double>(out.size());
    state.counters["floor_bytes"] = floor;
    state.counters["down_per_floor"] = static_cast<double>(out.size()) / floor;
    state.counters["changed_cells"] = changedCells(Before, After);
}
BENCHMARK(TerminalHighlightMove);

}  // namespace

BENCHMARK_MAIN();
