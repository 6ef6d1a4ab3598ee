// Commands that leave a terminal mode set (a full-screen program that crashed, `tput csr`, `cat` of
// a binary file): the menu comes back cell for cell as it was, and after the end the shell finds
// the terminal's modes at their defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"

namespace {

struct ModeCase {
    const char* name;
    const char* leftSet;  // printf's format: the bytes the command leaves behind
};

// The modes after the end, as tmux tells them for the pane, and what they should be.
void expectDefaultModes(TmuxSession& tmux, int rows) {
    const struct {
        const char* format;
        std::string value;
    } modes[] = {
        {"#{alternate_on}", "0"},       {"#{cursor_flag}", "1"},          {"#{insert_flag}", "0"},
        {"#{keypad_cursor_flag}", "0"}, {"#{keypad_flag}", "0"},          {"#{mouse_any_flag}", "0"},
        {"#{mouse_standard_flag}", "0"}, {"#{mouse_button_flag}", "0"},   {"#{mouse_all_flag}", "0"},
        {"#{mouse_sgr_flag}", "0"},     {"#{mouse_utf8_flag}", "0"},      {"#{origin_flag}", "0"},
        {"#{scroll_region_upper}", "0"}, {"#{scroll_region_lower}", std::to_string(rows - 1)},
        {"#{wrap_flag}", "1"},
    };
    for (const auto& mode : modes) EXPECT_EQ(tmux.paneValue(mode.format), mode.value) << mode.format;
}

TEST(ModesInTerminal, ACommandThatLeavesAModeSetGetsTheMenuBackWholeAndTheShellTheDefaults) {
    const ModeCase cases[] = {
        {"scroll region", "\\033[5;10r"},
        {"origin mode in a scroll region", "\\033[5;20r\\033[?6h"},
        {"insert mode", "\\033[4h"},
        {"line-drawing set as G0", "\\033(0"},
        {"line-drawing set as G1, shifted out", "\\033)0\\016"},
        {"alternate screen", "\\033[?1049h"},
        {"alternate screen without saving the cursor", "\\033[?47h"},
        {"application cursor keys and keypad", "\\033[?1h\\033="},
        {"mouse reporting", "\\033[?1000h\\033[?1002h\\033[?1003h\\033[?1006h\\033[?1005h"},
        {"bracketed paste", "\\033[?2004h"},
        {"cursor hidden", "\\033[?25l"},
        {"cursor shape", "\\033[5 q"},
        {"reverse screen", "\\033[?5h"},
        {"palette", "\\033]4;0;rgb:ff/00/00\\033\\\\\\033]4;7;rgb:00/ff/00\\033\\\\"},
        {"autowrap off", "\\033[?7l"},
        {"colours", "\\033[1;7;31;44m"},
    };
    const MenuFolder folder("modes", "MAIN\r\nTITLE=Modi\r\nMENUTITLE=Menu\r\nMENU_=Modus achterlaten\r\n<CMD>sh leave.sh\r\n"
                                     "MENU_=Stoppen\r\n<END>\r\nEND\r\n");
    const Grid menu = folder.reference("");
    const std::string dir = folder.path();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The command leaves the mode set, says so (in capitals: the same in the line-drawing
        // set) and waits to be let go, so that the menu is seen to come back after it.
        std::filesystem::remove(dir + "/go");
        std::ofstream(dir + "/leave.sh") << "printf '" << c.leftSet << "'\nprintf 'MODE LEFT SET'\n"
                                         << "while [ ! -e go ]; do sleep 0.05; done\n";
        TmuxSession tmux(80, 25, folder.inTerminal() + "; echo EXIT=$?; echo charset:lqkx; cat -v");
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("MODE LEFT SET"));
        std::ofstream(dir + "/go") << "";
        expectScreen(tmux, 80, 25, menu);
        EXPECT_EQ(tmux.paneValue("#{alternate_on}"), "0");
        // The menu still reads the keys as ever: Down, then Enter on Stoppen ends it.
        tmux.sendKeys("Down");
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("EXIT=0"));
        EXPECT_TRUE(tmux.waitForText("charset:lqkx"));
        expectDefaultModes(tmux, 25);
        // A paste reaches the shell's next program as typed, without bracketing.
        tmux.tmux("set-buffer -b modes PASTED");
        tmux.tmux("paste-buffer -p -b modes -t t");
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("PASTED"));
        EXPECT_EQ(tmux.capture().find("^[[200~"), std::string::npos) << tmux.capture();
    }
}

}  // namespace
