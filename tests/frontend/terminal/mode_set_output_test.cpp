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

// One run of the menu in a fresh pseudo-terminal, ended by Esc and Enter: true when, after the
// screen is cleared, the desktop's backdrop came before any run of blank cells.
bool desktopCameFirst(const std::string& dir) {
    support::TerminalProcess run({.program = "./pellidor", .directory = dir, .environment = {{"COLORTERM", "truecolor"}}});
    EXPECT_TRUE(run.started());
    const bool shown = run.readUntil("Verplaats cursor");
    const std::string bytes = run.output();
    EXPECT_TRUE(shown) << bytes.size() << " bytes";
    const size_t clear = bytes.find("\x1b[2J");
    const size_t backdrop = clear == std::string::npos ? clear : bytes.find("\u2584", clear);
    EXPECT_NE(backdrop, std::string::npos) << "a cleared screen, then the desktop";
    // Esc, then yes: the program ends by itself.
    EXPECT_TRUE(run.type("\x1b"));
    EXPECT_TRUE(run.readUntil("Wilt u stoppen?"));
    EXPECT_TRUE(run.type("\r"));
    EXPECT_TRUE(run.wait().ended) << "the program did not end";
    return backdrop != std::string::npos && bytes.substr(clear, backdrop - clear).find("        ") == std::string::npos;
}

// The menu draws its desktop within the two frames after its mode set, before the blank screen
// would go out, whenever the host gives it the processor in that time. A host too busy to run it
// for those 28 ms has the blank screen go out first, as a VGA would have shown it; a program that
// sends it whatever the host does sends it in every run. So one of a few fresh runs must show the
// desktop first.
TEST(MenuInPseudoTerminal, TheFirstPictureSentIsTheDesktopNotTheBlankScreenOfTheModeSet) {
    const std::string dir = scratchDirectory("mode-set-output");
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/pellidor/pellidor", dir + "/pellidor");
    std::ofstream(dir + "/PELLIDOR.DAT", std::ios::binary) << readFile(std::string(SOURCE_DIR) + "/examples/demo/PELLIDOR.DAT");
    constexpr int Runs = 5;
    bool first = false;
    for (int run = 0; run < Runs && !first; ++run) first = desktopCameFirst(dir);
    EXPECT_TRUE(first) << "blank cells were written before the desktop in each of " << Runs << " runs";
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
