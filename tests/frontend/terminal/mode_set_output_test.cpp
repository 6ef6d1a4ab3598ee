// The blank screen a video mode set leaves: the menu program, which draws at once, never sends it
// (read from a real pseudo-terminal); a program that shows it for a while has it shown, centred
// in a larger terminal as any picture (in tmux).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"
#include "support/terminal_run.h"

namespace {

TEST(MenuInPseudoTerminal, TheFirstPictureSentIsTheDesktopNotTheBlankScreenOfTheModeSet) {
    const std::string dir = scratchDirectory("mode-set-output");
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/pellidor/pellidor", dir + "/pellidor");
    std::ofstream(dir + "/PELLIDOR.DAT", std::ios::binary) << readFile(std::string(SOURCE_DIR) + "/examples/demo/PELLIDOR.DAT");
    support::TerminalProcess run({.program = "./pellidor", .directory = dir, .environment = {{"COLORTERM", "truecolor"}}});
    ASSERT_TRUE(run.started());
    const bool shown = run.readUntil("Verplaats cursor");
    const std::string bytes = run.output();
    EXPECT_TRUE(shown) << bytes.size() << " bytes";
    // After the screen is cleared, the desktop's backdrop comes before any run of blank cells.
    const size_t clear = bytes.find("\x1b[2J");
    ASSERT_NE(clear, std::string::npos);
    const size_t backdrop = bytes.find("\u2584", clear);
    ASSERT_NE(backdrop, std::string::npos);
    EXPECT_EQ(bytes.substr(clear, backdrop - clear).find("        "), std::string::npos)
        << "blank cells were written before the desktop";
    // Esc, then yes: the program ends by itself.
    ASSERT_TRUE(run.type("\x1b"));
    EXPECT_TRUE(run.readUntil("Wilt u stoppen?"));
    ASSERT_TRUE(run.type("\r"));
    EXPECT_TRUE(run.wait().ended) << "the program did not end";
}

TEST(ProbeInTerminal, ABlankScreenShownForFramesAfterTheModeSetIsShownCentred) {
    for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{100, 30}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        TmuxSession tmux(columns, rows, "env -u VPC_DISPLAY COLORTERM=truecolor " + probePath() + " --blank");
        // Blank cells on the VGA's black, the cursor's cell too.
        const Grid blank(25, std::vector<GridCell>(80, GridCell{U' ', "", "2;0;0;0", false}));
        expectScreen(tmux, columns, rows, blank);
        tmux.sendKeys("Enter");
    }
}

}  // namespace
