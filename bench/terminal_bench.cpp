// The terminal writer: the bytes and the time for the whole main menu (a terminal that shows
// nothing yet) and for one move of the highlight (the screens before and after Down, one after
// the other), in each colour depth, each set against its floor (terminal_floor.h).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/common/keys.h"
#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/colour_choice.h"
#include "frontend/terminal/terminal_picture.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "screen/desktop.h"
#include "shell/main_menu.h"
#include "shell/menu_file.h"
#include "shell/menu_table.h"
#include "shell/shell.h"
#include "support/emulated_terminal.h"
#include "terminal_floor.h"
#include "terminal_model.h"

namespace {

using frontend::ColourDepth;
using frontend::TerminalPicture;

constexpr ColourDepth Depths[] = {ColourDepth::Direct, ColourDepth::Indexed256, ColourDepth::Ansi16};
const char* const DepthNames[] = {"24-bit", "256 colours", "16 colours"};

// The main menu before and after one Down, in each depth.
TerminalPicture Before[3], After[3];
// The main menu and the quit question over it, as colour numbers, and the palette.
frontend::ScreenColours MenuColours, QuestionColours;
frontend::Rgb8 Displayed[16];

// Takes the picture each time the main loop waits for a key: first Before (then Down), then
// After (then Esc), then the quit question's colours (then Enter: answered yes).
class PictureTaker : public pc::Host {
public:
    int asked = 0;
    bool realTime() const override { return false; }
    void waitForInput(const pc::ScreenView& screen, pc::InputView& input, int) override {
        ++asked;
        for (int d = 0; d < 3 && asked <= 2; ++d)
            frontend::composePicture(screen.vga, screen.memory, asked == 1 ? Before[d] : After[d], Depths[d]);
        if (asked <= 3) {
            pc::DisplayedText text;
            pc::displayedText(screen.vga, screen.memory, text);
            frontend::screenColoursOf(screen.vga, text, asked == 3 ? QuestionColours : MenuColours, Displayed);
        }
        if (asked == 1) {
            input.keyboard.push(frontend::key::Down);
        } else if (asked == 2) {
            input.keyboard.push(frontend::key::Esc);
        } else if (asked == 3) {
            input.keyboard.push(frontend::key::Enter);
        }
    }
};

bool takePictures() {
    static bool taken = false;
    if (taken) return true;
    static PictureTaker host;
    pc::switchOn(host);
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
    taken = host.asked >= 3 && QuitFlag;
    return taken;
}

// A writer as the terminal display sets it up: with its short moves (tabs at its own stops,
// backspaces, moves to a column).
frontend::CellWriter programsWriter(ColourDepth depth) {
    frontend::CellWriter writer(depth);
    writer.setShortMoves(true);
    return writer;
}

int changedCells(const TerminalPicture& from, const TerminalPicture& to) {
    int changed = 0;
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column)
            changed += !frontend::sameLook(from.cells[row][column], to.cells[row][column]);
    return changed;
}

// The bytes of a writer's output by kind: colour sequences (SGR), cursor moves (other sequences,
// tab stops set, carriage returns, line feeds, tabs and backspaces), glyphs.
void setKindCounters(benchmark::State& state, const std::string& out) {
    size_t colours = 0, moves = 0;
    for (size_t at = 0; at < out.size();) {
        if (out[at] == '\x1b' && at + 1 < out.size() && out[at + 1] != '[') {
            moves += 2;  // ESC H: a tab stop set
            at += 2;
        } else if (out[at] == '\x1b') {
            size_t end = at + 2;
            while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
            (out[end] == 'm' ? colours : moves) += end + 1 - at;
            at = end + 1;
        } else {
            moves += out[at] == '\r' || out[at] == '\n' || out[at] == '\t' || out[at] == '\b';
            ++at;
        }
    }
    state.counters["colour_bytes"] = static_cast<double>(colours);
    state.counters["move_bytes"] = static_cast<double>(moves);
    state.counters["glyph_bytes"] = static_cast<double>(out.size() - colours - moves);
}

void setFloorCounters(benchmark::State& state, const std::string& out, const FloorParts& floor) {
    const size_t bytes = out.size();
    setKindCounters(state, out);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["floor"] = static_cast<double>(floor.total());
    state.counters["per_floor"] = static_cast<double>(bytes) / static_cast<double>(floor.total());
    state.counters["floor_glyphs"] = static_cast<double>(floor.glyphs);
    state.counters["floor_steps"] = static_cast<double>(floor.steps);
    state.counters["floor_colours"] = static_cast<double>(floor.colours);
}

// The depth of a benchmark over the menu's pictures (its first argument), with the depth as its
// label; -1 when the pictures cannot be taken (the benchmark is then skipped).
int menuDepth(benchmark::State& state) {
    const int d = static_cast<int>(state.range(0));
    state.SetLabel(DepthNames[d]);
    if (takePictures()) return d;
    state.SkipWithError("no pictures of the menu");
    return -1;
}

// Times the whole main menu written into a terminal that shows nothing known; its bytes.
std::string timeWholeMenu(benchmark::State& state, int d, bool thorough) {
    frontend::CellWriter writer = programsWriter(Depths[d]);
    std::string out;
    for (auto _ : state) {
        writer.forget();
        out.clear();
        writer.render(Before[d], out, thorough);
        benchmark::DoNotOptimize(out.data());
    }
    return out;
}

// The whole main menu into a terminal that shows nothing known, in each depth.
void TerminalFullScreen(benchmark::State& state) {
    const int d = menuDepth(state);
    if (d < 0) return;
    // Thorough, as when the program waits for a key (the menu's first frame).
    const std::string out = timeWholeMenu(state, d, true);
    setFloorCounters(state, out, floorOf(nullptr, Before[d], Depths[d]));
    // As inside a vertical retrace.
    frontend::CellWriter quick = programsWriter(Depths[d]);
    std::string quickOut;
    quick.render(Before[d], quickOut);
    state.counters["quick_bytes"] = static_cast<double>(quickOut.size());
}
BENCHMARK(TerminalFullScreen)->DenseRange(0, 2);

// The whole main menu as inside a vertical retrace: no search for an order of colours.
void TerminalFullScreenInRetrace(benchmark::State& state) {
    const int d = menuDepth(state);
    if (d < 0) return;
    state.counters["bytes"] = static_cast<double>(timeWholeMenu(state, d, false).size());
}
BENCHMARK(TerminalFullScreenInRetrace)->DenseRange(0, 2);

// One highlight move: the terminal shows one screen, the writer brings it to the other; the two
// moves (down and back up) alternate. The bytes of the Down alone are set against its floor.
void TerminalHighlightMove(benchmark::State& state) {
    const int d = menuDepth(state);
    if (d < 0) return;
    frontend::CellWriter writer = programsWriter(Depths[d]);
    std::string out;
    writer.render(Before[d], out);
    bool down = true;
    for (auto _ : state) {
        out.clear();
        writer.render(down ? After[d] : Before[d], out);
        benchmark::DoNotOptimize(out.data());
        down = !down;
    }
    // The Down itself, from the whole menu just written, as the program's first key gives it.
    frontend::CellWriter fresh = programsWriter(Depths[d]);
    fresh.render(Before[d], out);
    out.clear();
    fresh.render(After[d], out);
    setFloorCounters(state, out, floorOf(&Before[d], After[d], Depths[d]));
    state.counters["changed_cells"] = changedCells(Before[d], After[d]);
}
BENCHMARK(TerminalHighlightMove)->DenseRange(0, 2);

// A blank screen written whole (the first frame after a video mode set), and a view of text moved
// up by one row above a status row (a frame of the viewer while it scrolls): the frames a display
// writes inside a vertical retrace, which lasts 63.6 µs.
TerminalPicture textView(int top) {
    TerminalPicture p;
    for (int r = 0; r < 24; ++r) {
        // Lines of different words and lengths, as a text has them.
        static const char* const Words[] = {"de", "tekst", "schuift", "regel", "voor", "omhoog", "onder", "statusregel",
                                            "een", "bestand", "van", "het", "menu", "programma", "kiezen", "door"};
        const int n = top + r;
        std::string line = std::to_string(n) + ".";
        for (int w = 0; w < 4 + n * 7 % 9; ++w) line += std::string(" ") + Words[(n * 5 + w * 3) % 16];
        for (int c = 0; c < 80; ++c)
            p.cells[r][c] = {static_cast<uint8_t>(c < static_cast<int>(line.size()) ? line[static_cast<size_t>(c)] : ' '),
                             {255, 255, 255}, {0, 0, 170}, false};
    }
    for (int c = 0; c < 80; ++c) p.cells[24][c] = {static_cast<uint8_t>(c < 8 ? "Scrollen"[c] : ' '), {0, 0, 0}, {170, 170, 170}, false};
    return p;
}

void TerminalBlankScreen(benchmark::State& state) {
    const TerminalPicture blank;
    frontend::CellWriter writer = programsWriter(ColourDepth::Direct);
    std::string out;
    for (auto _ : state) {
        writer.forget();
        out.clear();
        writer.render(blank, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(TerminalBlankScreen);

// Arg 0: a terminal as wide as the picture; 1: 100 columns with side margins; 2: 100 columns
// without (the rows are written as cells).
void TerminalViewerScroll(benchmark::State& state) {
    const char* const labels[] = {"80 columns", "100 columns, side margins", "100 columns, no side margins"};
    state.SetLabel(labels[state.range(0)]);
    TerminalPicture views[2] = {textView(0), textView(1)};
    frontend::CellWriter writer = programsWriter(ColourDepth::Direct);
    if (state.range(0) > 0) {
        writer.setOrigin(10, 2);
        writer.setTerminalWidth(100, state.range(0) == 1);
    }
    std::string out;
    writer.render(views[0], out);
    int at = 0;
    for (auto _ : state) {
        // Down one row, then write the first view anew (not timed) to scroll again.
        out.clear();
        writer.render(views[1], out);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        writer.forget();
        std::string again;
        writer.render(views[0], again);
        state.ResumeTiming();
        ++at;
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(TerminalViewerScroll)->DenseRange(0, 2);

// The choice of terminal colours (colour_choice.h), made when the colour pairs on the screen
// change, in 256, 16 and 8 colours (bold as bright): the main menu's, the first of its palette;
// the quit question's after the menu's, keeping the menu's colours (the choice afresh, then the
// search that keeps them where it may); and the quit question's afresh, as a screen after the
// menu was chosen before the choice kept colours.
void TerminalColourChoice(benchmark::State& state) {
    if (!takePictures()) {
        state.SkipWithError("the menu did not run");
        return;
    }
    constexpr ColourDepth ChoiceDepths[] = {ColourDepth::Indexed256, ColourDepth::Ansi16, ColourDepth::Ansi8};
    const char* const depthNames[] = {"256 colours", "16 colours", "8 colours"};
    const char* const screenNames[] = {"the main menu", "the quit question after it, kept", "the quit question afresh"};
    const auto d = static_cast<size_t>(state.range(0));
    const auto screen = static_cast<size_t>(state.range(1));
    state.SetLabel(std::string(depthNames[d]) + ": " + screenNames[screen]);
    const frontend::ColourUse menu = frontend::colourUseOf(MenuColours, Displayed);
    const frontend::ColourUse question = frontend::colourUseOf(QuestionColours, Displayed);
    frontend::ColourMemory afterMenu;
    frontend::TerminalColours out{};
    frontend::chooseTerminalColours(Displayed, menu, ChoiceDepths[d], true, out, &afterMenu);
    for (auto _ : state) {
        frontend::ColourMemory memory = afterMenu;
        frontend::chooseTerminalColours(Displayed, screen == 0 ? menu : question, ChoiceDepths[d], true, out,
                                        screen == 1 ? &memory : nullptr);
        benchmark::DoNotOptimize(out.background);
    }
}
BENCHMARK(TerminalColourChoice)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// The model of the cheapest writer (terminal_model.h) for the whole main menu, the highlight
// move after it and a blank screen: the fewest bytes its search found, with and without tab
// stops, set against the terminal writer's bytes and the floor. Every stream counted, the
// writer's and the model's, is fed to libvterm and must show its picture (`shown` 1).
// Args: 0-2 the main menu in a depth, 3-5 a blank screen in a depth; 1: the Down after the menu.
// The pens of a writer's stream, in the order its colour sequences set them (as pens of the model).
void writersPenOrder(const std::string& out, model::CheapestWriter& cheapest, std::vector<int>& order) {
    frontend::Pen pen;
    for (size_t at = 0; at + 1 < out.size(); ++at) {
        if (out[at] != '\x1b' || out[at + 1] != '[') continue;
        size_t end = at + 2;
        while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
        if (end >= out.size() || out[end] != 'm') continue;
        std::vector<int> p;
        std::istringstream in(out.substr(at + 2, end - at - 2));
        for (std::string item; std::getline(in, item, ';');) p.push_back(item.empty() ? 0 : std::stoi(item));
        for (size_t i = 0; i < p.size(); ++i) {
            auto indexed = [](int n, ColourDepth depth) { return frontend::rgbOfIndexedColour(static_cast<uint8_t>(n), depth); };
            if (p[i] == 0) pen = {};
            else if (p[i] == 5) pen.blink = true;
            else if (p[i] == 25) pen.blink = false;
            else if ((p[i] == 38 || p[i] == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                (p[i] == 38 ? pen.foreground : pen.background) = {static_cast<uint8_t>(p[i + 2]), static_cast<uint8_t>(p[i + 3]), static_cast<uint8_t>(p[i + 4])};
                i += 4;
            } else if ((p[i] == 38 || p[i] == 48) && i + 2 < p.size() && p[i + 1] == 5) {
                (p[i] == 38 ? pen.foreground : pen.background) = indexed(p[i + 2], ColourDepth::Indexed256);
                i += 2;
            } else if ((p[i] >= 30 && p[i] <= 37) || (p[i] >= 90 && p[i] <= 97)) {
                pen.foreground = indexed(p[i] % 10 + (p[i] >= 90 ? 8 : 0), ColourDepth::Ansi16);
            } else if ((p[i] >= 40 && p[i] <= 47) || (p[i] >= 100 && p[i] <= 107)) {
                pen.background = indexed(p[i] % 10 + (p[i] >= 100 ? 8 : 0), ColourDepth::Ansi16);
            }
        }
        order.push_back(cheapest.penIndex(pen));
        at = end;
    }
}

// Whether `bytes`, after `before` (both from a terminal in the state the writer starts from,
// autowrap off), leave libvterm showing `picture`.
bool shows(const std::string& before, const std::string& bytes, const TerminalPicture& picture) {
    EmulatedTerminal terminal(pc::ScreenColumns, pc::ScreenRows);
    terminal.feed(frontend::CellWriter::Enter);
    terminal.feed(before);
    terminal.feed(bytes);
    return terminal.firstDifference(picture, 0, 0).empty();
}

// What the terminal is known to show and do after a stream of the writer from nothing known: the
// cursor where libvterm has it, the colours the stream's last colour sequence left, hidden.
model::Start stateAfter(const std::string& stream, ColourDepth depth) {
    EmulatedTerminal terminal(pc::ScreenColumns, pc::ScreenRows);
    terminal.feed(frontend::CellWriter::Enter);
    terminal.feed(stream);
    const TerminalPicture none;
    model::CheapestWriter pens(nullptr, none, depth, {}, model::Moves(false));
    std::vector<int> order;
    writersPenOrder(stream, pens, order);
    const frontend::Pen last = order.empty() ? frontend::Pen{} : pens.pen(order.back());
    return {true, terminal.cursorColumn(), terminal.cursorRow(), {0x20, last.foreground, last.background, last.blink}, 0,
            stream.find("\x1b[3g") != std::string::npos};
}

struct ModelFigure {
    size_t bytes = SIZE_MAX;
    std::string stream;
    model::Start end;
    long evaluations = 0;
};

// The search with and without tab stops; the fewer bytes.
ModelFigure cheapestOf(const TerminalPicture* from, const TerminalPicture& to, ColourDepth depth, const model::Start& start,
                       const std::string& writersBytes, double seconds) {
    ModelFigure best;
    for (bool tabs : {true, false}) {
        if (start.known && start.stopsSet != tabs) continue;  // the stops are as the frame before left them
        static const model::Moves withTabs(true), withoutTabs(false);
        model::CheapestWriter cheapest(from, to, depth, start, tabs ? withTabs : withoutTabs);
        std::vector<int> writers;
        writersPenOrder(writersBytes, cheapest, writers);
        // Without stops the search has less to find (the stops pay wherever a pass skips much).
        const std::vector<int> order = cheapest.searchWidely({writers, cheapest.greedyOrder()}, tabs ? seconds : seconds / 3);
        ModelFigure figure;
        figure.bytes = cheapest.run(order, &figure.stream, &figure.end);
        figure.evaluations = cheapest.evaluations_;
        if (figure.bytes < best.bytes) best = std::move(figure);
    }
    return best;
}

void setModelCounters(benchmark::State& state, size_t writers, const ModelFigure& model, const FloorParts& floor, bool shown) {
    state.counters["bytes"] = static_cast<double>(writers);
    state.counters["model"] = static_cast<double>(model.bytes);
    state.counters["floor"] = static_cast<double>(floor.total());
    state.counters["per_model"] = static_cast<double>(writers) / static_cast<double>(model.bytes);
    state.counters["per_floor"] = static_cast<double>(writers) / static_cast<double>(floor.total());
    state.counters["model_per_floor"] = static_cast<double>(model.bytes) / static_cast<double>(floor.total());
    state.counters["shown"] = shown ? 1 : 0;
    state.counters["orders_tried"] = static_cast<double>(model.evaluations);
}

void TerminalCheapestModel(benchmark::State& state) {
    const int d = static_cast<int>(state.range(0) % 3);
    const bool blank = state.range(0) >= 3;
    const bool down = state.range(1) == 1;
    state.SetLabel(std::string(DepthNames[d]) + (blank ? ", blank screen" : down ? ", highlight move" : ", main menu"));
    if (!blank && !takePictures()) {
        state.SkipWithError("no pictures of the menu");
        return;
    }
    const TerminalPicture blankPicture;
    const ColourDepth depth = Depths[d];
    const TerminalPicture& first = blank ? blankPicture : Before[d];
    // The writer's bytes, as the program writes them.
    frontend::CellWriter writer = programsWriter(depth);
    std::string full, move;
    writer.render(first, full, true);
    if (!blank) writer.render(After[d], move);
    // Seconds of search for each picture with tab stops (a third of that without), in four
    // threads: MODEL_SECONDS, else 12.
    const char* given = std::getenv("MODEL_SECONDS");
    const double seconds = blank ? 1.0 : given ? std::atof(given) : 12.0;
    for (auto _ : state) {
        if (!down) {
            const ModelFigure fullModel = cheapestOf(nullptr, first, depth, {}, full, seconds);
            const bool shown = shows("", full, first) && shows("", fullModel.stream, first);
            setModelCounters(state, full.size(), fullModel, floorOf(nullptr, first, depth), shown);
            if (!shown) state.SkipWithError("a stream does not show its picture");
            continue;
        }
        // From the terminal as the writer's whole menu left it, as the writer's move starts.
        const ModelFigure moveModel = cheapestOf(&Before[d], After[d], depth, stateAfter(full, depth), move, 1.0);
        const bool shown = shows(full, move, After[d]) && shows(full, moveModel.stream, After[d]);
        setModelCounters(state, move.size(), moveModel, floorOf(&Before[d], After[d], depth), shown);
        if (!shown) state.SkipWithError("a stream does not show its picture");
    }
}
BENCHMARK(TerminalCheapestModel)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgsProduct({{3, 4, 5}, {0}})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
