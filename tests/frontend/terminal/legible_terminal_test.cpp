// Legible in every terminal, and followed by screen readers: the menu run for real in tmux under
// the terminal names users have (8 colours, 16, 256, none, 24-bit by COLORTERM, none by
// NO_COLOR). Every glyph the VGA draws in another colour than its background stands off its
// background on the terminal, the highlight and the chosen button stand out from what is around
// them, the screen is the one the colours chosen for the whole picture predict from a headless
// dump, the quit question is red wherever there are colours (after the main menu's colours were
// kept: with 16 colours it was once blue), and the terminal's cursor stands on the highlight's
// first letter after moving it and on the chosen button. Where the user's attention is on other
// screens (a submenu, a text page, a command's prompt, the viewer) is a test of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "frontend/terminal/oklab.h"

namespace {

using frontend::ColourDepth;
using frontend::Rgb8;

struct LegibleCase {
    const char* name;
    const char* environment;  // for env, before the program
    ColourDepth depth;
};

// The colours a terminal shows for a captured cell: bold brightens the first 8, reverse video
// swaps, the terminal's own colours for the defaults.
void shownColours(const GridCell& cell, Rgb8& foreground, Rgb8& background) {
    auto rgb = [](const std::string& colour, Rgb8 fallback, bool bold) {
        std::vector<int> n;
        std::istringstream in(colour);
        for (std::string item; std::getline(in, item, ';');) n.push_back(std::atoi(item.c_str()));
        if (n.size() == 4 && n[0] == 2) return Rgb8{static_cast<uint8_t>(n[1]), static_cast<uint8_t>(n[2]), static_cast<uint8_t>(n[3])};
        if (n.size() == 2 && n[0] == 5) return frontend::rgbOfIndexedColour(static_cast<uint8_t>(n[1]), ColourDepth::Indexed256);
        if (n.size() == 2 && n[0] == 16)
            return frontend::rgbOfIndexedColour(static_cast<uint8_t>(n[1] + (bold && n[1] < 8 ? 8 : 0)), ColourDepth::Ansi16);
        return fallback;
    };
    foreground = rgb(cell.fg, {229, 229, 229}, cell.bold);
    background = rgb(cell.bg, {0, 0, 0}, false);
    if (cell.reverse) std::swap(foreground, background);
}

float contrastOf(Rgb8 a, Rgb8 b) { return frontend::difference(frontend::labOf(a), frontend::labOf(b)); }

// The screen position of the first character of a text on the screen; false when it is not there.
bool findText(TmuxSession& tmux, const std::string& text, int& column, int& row) {
    const std::vector<std::string> lines = tmux.lines();
    for (row = 0; row < static_cast<int>(lines.size()); ++row) {
        const size_t at = lines[static_cast<size_t>(row)].find(text);
        if (at == std::string::npos) continue;
        column = 0;  // characters, not bytes, before the text
        for (size_t i = 0; i < at; ++i) column += (static_cast<uint8_t>(lines[static_cast<size_t>(row)][i]) & 0xC0) != 0x80;
        return true;
    }
    return false;
}

// Waits until the terminal's cursor stands on the first character of `text`.
void expectCursorOn(TmuxSession& tmux, const std::string& text) {
    int column = -1, row = -1;
    std::string cursor;
    const bool there = tmux.waitFor([&](const std::string&) {
        if (!findText(tmux, text, column, row)) return false;
        cursor = tmux.paneValue("#{cursor_x},#{cursor_y}");
        return cursor == std::to_string(column) + "," + std::to_string(row);
    });
    EXPECT_TRUE(there) << "the cursor is at " << cursor << ", \"" << text << "\" at " << column << "," << row;
}

// Every glyph the VGA draws in another colour than its background (with more than the hardly
// seen contrast of a pattern of near colours) stands off its background on the terminal.
void expectLegible(TmuxSession& tmux, const Grid& vga) {
    const Grid screen = parseCapture(tmux.capture(true), 80, 25);
    int checked = 0;
    for (size_t row = 0; row < 25; ++row)
        for (size_t column = 0; column < 80; ++column) {
            const GridCell& cell = vga[row][column];
            if (cell.glyph == U' ' || cell.glyph == U'\u00a0' || cell.glyph == U'\u2588') continue;
            Rgb8 fg, bg, shownFg, shownBg;
            shownColours(cell, fg, bg);
            const float contrast = contrastOf(fg, bg);
            if (contrast < 0.06f) continue;
            shownColours(screen[row][column], shownFg, shownBg);
            ++checked;
            EXPECT_GE(contrastOf(shownFg, shownBg), 0.9f * std::min(contrast, 0.2f))
                << "column " << column + 1 << ", row " << row + 1 << ": " << describe(screen[row][column]) << " for "
                << describe(cell);
        }
    EXPECT_GT(checked, 300);
}

// The cell at a text's first character shows another background than the cell beside it
// (left of it, `dx` -1, or above it, `dy` -1).
void expectStandsOut(TmuxSession& tmux, const std::string& text, int dx, int dy) {
    int column = 0, row = 0;
    ASSERT_TRUE(findText(tmux, text, column, row)) << text;
    const Grid screen = parseCapture(tmux.capture(true), 80, 25);
    Rgb8 fg, bg, besideFg, besideBg;
    shownColours(screen[static_cast<size_t>(row)][static_cast<size_t>(column)], fg, bg);
    shownColours(screen[static_cast<size_t>(row + dy)][static_cast<size_t>(column + dx)], besideFg, besideBg);
    EXPECT_FALSE(bg == besideBg) << text << " does not stand out";
}

// The background behind a text keeps the VGA's hue (within 25 degrees: red stays red) and stays
// colourful, as a warning in red is one at any depth.
void expectHueKept(TmuxSession& tmux, const Grid& vga, const std::string& text) {
    int column = 0, row = 0;
    ASSERT_TRUE(findText(tmux, text, column, row)) << text;
    const Grid screen = parseCapture(tmux.capture(true), 80, 25);
    Rgb8 fg, bg, vgaFg, vgaBg;
    shownColours(screen[static_cast<size_t>(row)][static_cast<size_t>(column)], fg, bg);
    shownColours(vga[static_cast<size_t>(row)][static_cast<size_t>(column)], vgaFg, vgaBg);
    const frontend::Lab shown = frontend::labOf(bg), wanted = frontend::labOf(vgaBg);
    EXPECT_NEAR(frontend::hueOf(shown), frontend::hueOf(wanted), 25.0f)
        << "behind \"" << text << "\": " << describe(screen[static_cast<size_t>(row)][static_cast<size_t>(column)]);
    EXPECT_GT(frontend::chromaOf(shown), 0.1f) << "behind \"" << text << "\"";
}

class LegibleInTerminal : public testing::TestWithParam<LegibleCase> {};

TEST_P(LegibleInTerminal, TheMenuAndTheQuitQuestionCanBeReadAndTheCursorFollowsTheChoice) {
    const LegibleCase& c = GetParam();
    const MenuFolder folder(std::string("legible-") + c.name, demoMenu());
    const std::string dir = folder.path();
    auto dumpOf = [&](const char* keys) { return headlessDump(dir, "sh -c " + TmuxSession::quote("cd " + dir + " && ./pellidor"), keys); };
    TmuxSession tmux(80, 25, folder.inTerminal(std::string("-u COLORTERM -u NO_COLOR ") + c.environment));
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    // The colours the terminal keeps from screen to screen, followed through the same screens.
    frontend::ColourMemory kept;
    expectScreen(tmux, 80, 25, gridOfDump(dumpOf(""), c.depth, &kept));

    // The desktop and the main menu, the highlight moved down one entry.
    tmux.sendKeys("Down");
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    const std::string moved = dumpOf("Down");
    expectScreen(tmux, 80, 25, gridOfDump(moved, c.depth, &kept));
    expectLegible(tmux, gridOfDump(moved, ColourDepth::Direct));
    expectStandsOut(tmux, "Programma's starten", 0, -1);
    expectStandsOut(tmux, "Programma's starten", 0, 1);
    expectCursorOn(tmux, "Programma's starten");

    // The quit question: the chosen button, then the other.
    tmux.sendKeys("Escape");
    ASSERT_TRUE(tmux.waitForText("Wilt u stoppen?"));
    const std::string question = dumpOf("Down,Esc");
    expectScreen(tmux, 80, 25, gridOfDump(question, c.depth, &kept));
    expectLegible(tmux, gridOfDump(question, ColourDepth::Direct));
    expectStandsOut(tmux, "[  Ja  ]", -1, 0);
    expectCursorOn(tmux, "Ja  ]");
    if (c.depth != ColourDepth::Mono) expectHueKept(tmux, gridOfDump(question, ColourDepth::Direct), "Wilt u stoppen?");
    tmux.sendKeys("Right");
    expectStandsOut(tmux, "[  Nee ]", 0, -1);
    expectCursorOn(tmux, "Nee ]");
}

const LegibleCase Cases[] = {
    {"xterm", "TERM=xterm", ColourDepth::Ansi8},
    {"screen", "TERM=screen", ColourDepth::Ansi8},
    {"linux", "TERM=linux", ColourDepth::Ansi8},
    {"ansi", "TERM=ansi", ColourDepth::Ansi8},
    {"rxvt", "TERM=rxvt", ColourDepth::Ansi8},
    {"xterm_16color", "TERM=xterm-16color", ColourDepth::Ansi16},
    {"vt100", "TERM=vt100", ColourDepth::Mono},
    {"xterm_mono", "TERM=xterm-mono", ColourDepth::Mono},
    {"xterm_256color", "TERM=xterm-256color", ColourDepth::Indexed256},
    // COLORTERM's word over terminfo's; NO_COLOR over both, when it is not empty.
    {"truecolor_on_xterm", "TERM=xterm COLORTERM=truecolor", ColourDepth::Direct},
    {"24bit_on_vt100", "TERM=vt100 COLORTERM=24bit", ColourDepth::Direct},
    {"no_color", "TERM=xterm-256color COLORTERM=truecolor NO_COLOR=1", ColourDepth::Mono},
    {"empty_no_color", "TERM=xterm NO_COLOR=", ColourDepth::Ansi8},
};

INSTANTIATE_TEST_SUITE_P(Terminals, LegibleInTerminal, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<LegibleCase>& each) { return std::string(each.param.name); });

// The colours of the desktop stay while a dialog, a submenu or a text page comes and goes: the
// terminal's colours are chosen again when the screen shows other colour pairs, but the colours
// still on the screen keep theirs where the picture stays readable. Two ways: the quit question
// answered No; a submenu, a text page of it, and back. At each step the screen is the one
// predicted from the headless dumps of the same screens in the same order, every glyph stands
// off its background, and the title box's and the main window's colours (where the submenu
// leaves it in sight) are those of the main menu at the start.
struct StableCase {
    const char* name;
    const char* term;
    ColourDepth depth;
};

class StableInTerminal : public testing::TestWithParam<StableCase> {};

TEST_P(StableInTerminal, TheDesktopKeepsItsColoursWhileDialogsComeAndGo) {
    const StableCase& c = GetParam();
    const MenuFolder folder(std::string("stable-") + c.name, demoMenu());
    const std::string dir = folder.path();
    struct Step {
        const char* key;     // for tmux, then the key script of the screen it leads to
        const char* script;
        const char* shows;   // a text the screen shows
        bool mainWindow;     // whether "Stoppen" of the main window shows
    };
    const Step quitQuestion[] = {{"", "", MenuHint, true},
                                 {"Escape", "Esc", "Wilt u stoppen?", true},
                                 {"Right", "Esc,Right", "Wilt u stoppen?", true},
                                 {"Enter", "Esc,Right,Enter", MenuHint, true}};
    const Step submenu[] = {{"", "", MenuHint, true},
                            {"Enter", "Enter", "Wat is Pellidor?", false},
                            {"Enter", "Enter,Enter", "Druk op een toets...", false},
                            {"x", "Enter,Enter,x", "Wat is Pellidor?", false},
                            {"Escape", "Enter,Enter,x,Esc", MenuHint, true}};
    // The look (colours and all) of the cell at a text's first character.
    auto lookAt = [](TmuxSession& tmux, const std::string& text) {
        int column = 0, row = 0;
        if (!findText(tmux, text, column, row)) return std::string("no \"") + text + "\"";
        const Grid screen = parseCapture(tmux.capture(true), 80, 25);
        return describe(lookOf(screen[static_cast<size_t>(row)][static_cast<size_t>(column)]));
    };
    for (const auto& [steps, count] : {std::pair{quitQuestion, std::size(quitQuestion)}, std::pair{submenu, std::size(submenu)}}) {
        SCOPED_TRACE(steps[1].script);
        TmuxSession tmux(80, 25, folder.inTerminal(std::string("-u COLORTERM -u NO_COLOR TERM=") + c.term));
        frontend::ColourMemory kept;
        std::string title, window;
        for (size_t i = 0; i < count; ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE(std::string("after \"") + step.script + "\"");
            if (*step.key) tmux.sendKeys(step.key);
            ASSERT_TRUE(tmux.waitForText(step.shows));
            const std::string dump = headlessDump(dir, "sh -c " + TmuxSession::quote("cd " + dir + " && ./pellidor"), step.script);
            expectScreen(tmux, 80, 25, gridOfDump(dump, c.depth, &kept));
            if (i == 0) {
                title = lookAt(tmux, "Pellidor demonstratie");
                window = lookAt(tmux, "Stoppen");
                continue;
            }
            EXPECT_EQ(lookAt(tmux, "Pellidor demonstratie"), title);
            if (step.mainWindow) EXPECT_EQ(lookAt(tmux, "Stoppen"), window);
            expectLegible(tmux, gridOfDump(dump, ColourDepth::Direct));
        }
    }
}

const StableCase StableCases[] = {
    {"xterm", "xterm", ColourDepth::Ansi8},
    {"linux", "linux", ColourDepth::Ansi8},
    {"xterm_16color", "xterm-16color", ColourDepth::Ansi16},
    {"xterm_256color", "xterm-256color", ColourDepth::Indexed256},
};

INSTANTIATE_TEST_SUITE_P(Terminals, StableInTerminal, testing::ValuesIn(StableCases),
                         [](const testing::TestParamInfo<StableCase>& each) { return std::string(each.param.name); });

// Where the user's attention is: on the highlighted entry of a submenu, at a text page's prompt,
// after a command's prompt (the console's own cursor), and on the viewer's status row, which
// stays put while the text glides.
TEST(AttentionInTerminal, TheCursorStandsWhereTheUserLooks) {
    const MenuFolder folder("attention", demoMenu());
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/txtview/txtview", folder.path() + "/txtview");
    std::filesystem::copy_file(std::string(SOURCE_DIR) + "/examples/demo/LEESMIJ.TXT", folder.path() + "/LEESMIJ.TXT");
    {
        TmuxSession tmux(80, 25, folder.inTerminal());
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        expectCursorOn(tmux, "Informatie over Pellidor");
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("Wat is Pellidor?"));
        expectCursorOn(tmux, "Wat is Pellidor?");
        tmux.sendKeys("Down");
        expectCursorOn(tmux, "Bediening");
        tmux.sendKeys("Up");
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
        expectCursorOn(tmux, "Druk op een toets...");
        tmux.sendKeys("x");
        expectCursorOn(tmux, "Wat is Pellidor?");
    }
    {
        // The listing of the menu's folder waits for a key after its output.
        TmuxSession tmux(80, 25, folder.inTerminal());
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        for (const char* key : {"Down", "Down", "Enter"}) tmux.sendKeys(key);
        ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
        int column = 0, row = 0;
        ASSERT_TRUE(findText(tmux, "Druk op een toets...", column, row));
        EXPECT_EQ(tmux.paneValue("#{cursor_x},#{cursor_y}"), std::to_string(column + 20) + "," + std::to_string(row));
    }
    {
        TmuxSession tmux(80, 25, "cd " + TmuxSession::quote(folder.path()) + " && env -u VPC_DISPLAY COLORTERM=truecolor ./txtview LEESMIJ.TXT");
        ASSERT_TRUE(tmux.waitForText("Scrollen"));
        expectCursorOn(tmux, "Scrollen");
        tmux.sendKeys("Down");
        tmux.sendKeys("Down");
        ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return s.find("P E L L I D O R") == std::string::npos; }));
        expectCursorOn(tmux, "Scrollen");
    }
}

}  // namespace
