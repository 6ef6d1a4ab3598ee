// Terminals of 24 rows, the default size of most terminal emulators and SSH clients: both programs
// show their picture there without the one row their user loses least by. A smaller terminal gets
// a message, and keys typed while it shows are dropped, so that nothing runs unseen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

Grid withoutRow(Grid grid, int row) {
    grid.erase(grid.begin() + row);
    return grid;
}

TEST(TerminalOf24Rows, TheMenuShowsEverythingButItsTopRow) {
    struct Case {
        const char* name;
        std::vector<const char*> tmuxKeys;
        const char* headlessKeys;
        const char* shownText;
    };
    const Case cases[] = {
        {"desktop and main menu", {}, "", "Hoofdmenu"},
        {"submenu", {"Enter"}, "Enter", "Wat is Pellidor?"},
        {"quit dialog", {"Escape"}, "Esc", "Wilt u stoppen?"},
    };
    const MenuFolder folder("menu-24-rows", demoMenu());
    for (const int columns : {80, 100}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(columns) + "x24");
            TmuxSession tmux(columns, 24, folder.inTerminal());
            ASSERT_TRUE(tmux.waitForText(MenuHint));
            for (const char* key : c.tmuxKeys) tmux.sendKeys(key);
            ASSERT_TRUE(tmux.waitForText(c.shownText));
            // The desktop's top row is backdrop only: all else, the status row too, is there.
            expectScreen(tmux, columns, 24, withoutRow(folder.reference(c.headlessKeys), 0));
        }
    }
}

TEST(TerminalOf24Rows, TheViewerShowsItsFileFromTheFirstLineAndItsStatusRow) {
    const std::string dir = scratchDirectory("txtview-24-rows");
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "Regel " + std::to_string(i) + " van de tekst\r\n";
    std::ofstream(dir + "/TEKST.TXT", std::ios::binary) << text;
    const std::string txtview = std::string(BUILD_DIR) + "/programs/txtview/txtview";
    const Grid reference = gridOfDump(
        headlessDump(dir, "sh -c " + TmuxSession::quote("cd " + TmuxSession::quote(dir) + " && " + txtview + " TEKST.TXT"), ""),
        frontend::ColourDepth::Direct);
    TmuxSession tmux(80, 24, "cd " + TmuxSession::quote(dir) + " && env -u VPC_DISPLAY COLORTERM=truecolor " + txtview + " TEKST.TXT");
    ASSERT_TRUE(tmux.waitForText("Regel 1 van"));
    // Rows 1 to 23 of the file's view, then the status row; the view's 24th row is left out.
    expectScreen(tmux, 80, 24, withoutRow(reference, 23));
    const std::vector<std::string> lines = tmux.lines();
    EXPECT_EQ(lines[0].rfind("Regel 1 van", 0), 0u) << lines[0];
    EXPECT_EQ(lines[22].rfind("Regel 23 van", 0), 0u) << lines[22];
    tmux.sendKeys("Escape");
}

// Below 80 x 24 the message shows; keys typed meanwhile are dropped (Down and Enter would open a
// submenu); made large enough, the terminal shows the picture as it was, and the program goes on.
TEST(TerminalOf24Rows, ASmallerTerminalShowsTheMessageAndDropsTheKeysTypedMeanwhile) {
    const MenuFolder folder("menu-too-small", demoMenu());
    const Grid menu = withoutRow(folder.reference(""), 0);
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{80, 23}, {79, 24}}) {
        const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
        SCOPED_TRACE(size);
        TmuxSession tmux(80, 24, folder.inTerminal() + "; echo EXIT=$?");
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        tmux.resize(columns, rows);
        ASSERT_TRUE(tmux.waitForText("Terminal too small: 80x24 needed, " + size + " given"));
        tmux.sendKeys("Down");
        tmux.sendKeys("Enter");
        tmux.resize(80, 24);
        expectScreen(tmux, 80, 24, menu);
        tmux.sendKeys("Escape");
        ASSERT_TRUE(tmux.waitForText("Wilt u stoppen?"));
        tmux.sendKeys("Enter");
        EXPECT_TRUE(tmux.waitForText("EXIT=0"));
    }
}

}  // namespace
