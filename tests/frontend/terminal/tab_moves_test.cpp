// The writer's one-byte moves (horizontal tabs to the stops it sets, backspaces) fed to a real
// terminal emulator: the picture shows exactly, at the top left of a terminal as wide as it and
// centred in wider ones, whatever stops the terminal had before; the cells beside it are left
// alone; and the standard stops, every 8 columns, are given back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/emulated_terminal.h"
#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/tab_stops.h"
#include "frontend/terminal/terminal_picture.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"
#include "support/machine_fixture.h"

namespace {

using frontend::CellWriter;
using frontend::ColourDepth;
using frontend::Rgb8;
using frontend::TerminalPicture;

// The columns a tab goes to from a row's start with the standard stops.
std::string standardStops(int columns) {
    std::string stops;
    for (int stop = 8; stop < columns; stop += 8) stops += std::to_string(stop) + " ";
    if ((columns - 1) % 8 != 0) stops += std::to_string(columns - 1) + " ";
    return stops;
}

// Stops a user might have set, none of them on the picture's: at terminal columns 3 and 5.
constexpr const char* OddStops = "\x1b[3g\x1b[1;4H\x1bH\x1b[1;6H\x1bH";

struct Case {
    const char* name;
    int columns, rows;
    ColourDepth depth;
};

class TabMovesTest : public MachineTest, public ::testing::WithParamInterface<Case> {
protected:
    static TerminalPicture picture(ColourDepth depth) {
        TerminalPicture p;
        frontend::composePicture(machine().vga, machine().memory, p, depth);
        return p;
    }
    // The desktop with a framed window on it and a status line; `which` changes the window's
    // text and the status line.
    static void draw(int which) {
        setWindow(20, 6, 40, 7);
        clearWindow(' ', 0x1F);
        drawFrame(" Tabs ", BlockFrame, 0x1E, 0x1B);
        writeCentred(3, which == 0 ? " De eerste regel " : " Een andere regel ", 0x1F);
        showStatus(which == 0 ? "Eerste status" : "Tweede status, wat langer");
    }
};

TEST_P(TabMovesTest, APictureWrittenWithTabsShowsExactlyAndTheStopsAreGivenBack) {
    const Case& c = GetParam();
    const int originColumn = (c.columns - pc::ScreenColumns) / 2, originRow = (c.rows - pc::ScreenRows) / 2;
    EmulatedTerminal terminal(c.columns, c.rows);
    terminal.feed(OddStops);
    CellWriter writer(c.depth);
    writer.setShortMoves(true);
    writer.setOrigin(originColumn, originRow);
    writer.setTerminalWidth(c.columns, false);

    setupDesktop();
    draw(0);
    const TerminalPicture first = picture(c.depth);
    std::string out = CellWriter::Enter;
    writer.render(first, out, true);
    terminal.feed(out);
    EXPECT_EQ(terminal.firstDifference(first, originColumn, originRow), "");
    EXPECT_NE(out.find('\t'), std::string::npos) << "the backdrop is crossed with tabs";

    // A change written inside a retrace (no thorough search), with the stops already set.
    draw(1);
    const TerminalPicture second = picture(c.depth);
    std::string change;
    writer.render(second, change);
    terminal.feed(change);
    EXPECT_EQ(terminal.firstDifference(second, originColumn, originRow), "");
    EXPECT_EQ(change.find("\x1b[3g"), std::string::npos) << "the stops are set once";

    // The same picture written anew after the terminal was forgotten, without the search.
    writer.forget();
    terminal.feed(OddStops);
    std::string again;
    writer.render(first, again);
    terminal.feed(again);
    EXPECT_EQ(terminal.firstDifference(first, originColumn, originRow), "");

    // Nothing beside the picture is written.
    for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column) {
            const bool inside = row >= originRow && row < originRow + pc::ScreenRows && column >= originColumn &&
                                column < originColumn + pc::ScreenColumns;
            if (!inside) ASSERT_TRUE(terminal.isDefault(column, row)) << column << "," << row;
        }

    std::string back;
    writer.giveBackTabStops(back);
    terminal.feed(back);
    EXPECT_EQ(terminal.tabStops(), standardStops(c.columns));
    std::string twice;
    writer.giveBackTabStops(twice);
    EXPECT_EQ(twice, "") << "given back once";
}

INSTANTIATE_TEST_SUITE_P(Terminals, TabMovesTest,
                         ::testing::Values(Case{"As_wide_as_the_picture", 80, 25, ColourDepth::Direct},
                                           Case{"Centred_in_100_columns", 100, 30, ColourDepth::Direct},
                                           Case{"One_column_off_the_standard_stops", 83, 25, ColourDepth::Indexed256},
                                           Case{"Centred_in_120_columns_256_colours", 120, 40, ColourDepth::Indexed256}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Pictures of random cells from a few colours and glyphs (half blocks, blanks, full blocks,
// letters), changed at random places frame after frame, in terminals of several widths: every
// frame, written with whatever moves the writer finds shortest, shows exactly.
TEST(TabMoves, RandomPicturesShowExactlyFrameAfterFrame) {
    const Rgb8 colours[] = {{0, 0, 0}, {0, 0, 170}, {85, 85, 255}, {170, 170, 170}, {255, 255, 85}};
    const uint8_t glyphs[] = {0x20, 0xDC, 0xDF, 0xDB, 0xDD, 'a', 0x10};
    for (const int columns : {80, 87, 100, 133}) {
        std::mt19937 random(static_cast<uint32_t>(columns));
        auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto randomCell = [&] {
            return frontend::TerminalCell{glyphs[any(7)], colours[any(5)], colours[any(5)], any(12) == 0};
        };
        const int originColumn = (columns - pc::ScreenColumns) / 2;
        EmulatedTerminal terminal(columns, 27);
        CellWriter writer;
        writer.setShortMoves(true);
        writer.setOrigin(originColumn, 1);
        writer.setTerminalWidth(columns, false);
        TerminalPicture picture;
        // A backdrop repeating every 8 columns, as the desktop's, under random cells.
        for (int row = 0; row < pc::ScreenRows; ++row)
            for (int column = 0; column < pc::ScreenColumns; ++column)
                picture.cells[row][column] = any(4) == 0 ? randomCell()
                                                         : frontend::TerminalCell{0xDC, colours[(column + row) % 8 < 3 ? 1 : 2],
                                                                                  colours[column % 8 < 5 ? 0 : 3], false};
        terminal.feed(CellWriter::Enter);
        for (int frame = 0; frame < 30; ++frame) {
            std::string out;
            writer.render(picture, out, frame % 2 == 0);
            terminal.feed(out);
            ASSERT_EQ(terminal.firstDifference(picture, originColumn, 1), "") << columns << " columns, frame " << frame;
            // Some cells and a rectangle changed, the cursor shown or not.
            for (int n = any(40); n-- > 0;) picture.cells[any(25)][any(80)] = randomCell();
            const int top = any(25), left = any(80), height = 1 + any(5), width = 1 + any(30);
            const frontend::TerminalCell fill = randomCell();
            for (int row = top; row < std::min(top + height, 25); ++row)
                for (int column = left; column < std::min(left + width, 80); ++column) picture.cells[row][column] = fill;
            picture.cursorShown = any(2) == 0;
            picture.cursorColumn = any(80);
            picture.cursorRow = any(25);
        }
    }
}

// One pen writes everything (a blank screen): the stops are not worth their bytes and stay as
// they are; the moves are those of any terminal.
TEST(TabStops, AScreenOfOnePenSetsNoStops) {
    CellWriter writer;
    writer.setShortMoves(true);
    std::string out, back;
    writer.render(TerminalPicture{}, out);
    EXPECT_EQ(out.find("\x1b[3g"), std::string::npos);
    writer.giveBackTabStops(back);
    EXPECT_EQ(back, "");
}

// The constant written when the program ends on a signal gives the standard stops back in a
// terminal of any width up to 512 columns.
TEST(TabStops, TheConstantForASignalGivesTheStandardStopsBack) {
    for (int columns : {80, 100, 133, 512}) {
        EmulatedTerminal terminal(columns, 25);
        terminal.feed(OddStops);
        terminal.feed(std::string(frontend::tabs::StandardStopsUpTo512.data(), frontend::tabs::StandardStopsUpTo512.size()));
        EXPECT_EQ(terminal.tabStops(), standardStops(columns)) << columns;
    }
}

}  // namespace
