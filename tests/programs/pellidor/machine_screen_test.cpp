// Commands run on the machine's own screen (headless): what they write appears in the text
// memory through a terminal emulator, the rest of the key script goes to them, and the menu goes
// on after them whatever they do with their terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>

#include "menus.h"
#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

RunResult runCommand(MenuDirectory& dir, const std::string& action, const std::string& keys = "Enter") {
    dir.writeMenu(menuFile({{"", "Opdracht", {action}}}));
    return dir.run(keys);
}

TEST(MachineScreen, OutputComesBelowTheEchoedCommandAndThePromptAfterIt) {
    MenuDirectory dir;
    const RunResult r = runCommand(dir, "<DOS>printf 'een\\ntwee\\n'");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.exitCode, WaitedForKey);
    EXPECT_EQ(r.screen.trimmedRow(1), "printf 'een\\ntwee\\n'");
    EXPECT_EQ(r.screen.trimmedRow(2), "een");
    EXPECT_EQ(r.screen.trimmedRow(3), "twee");
    EXPECT_EQ(r.screen.attrAt(1, 2), 0x07);
    EXPECT_EQ(rowOfText(r.screen, "Druk op een toets..."), 5);
    EXPECT_EQ(r.errorOutput.find("een\ntwee"), std::string::npos) << "the output is on the screen, not on the host's";
}

TEST(MachineScreen, ColoursBecomeTextAttributesAndCharactersCodePage437) {
    MenuDirectory dir;
    // Bold red; yellow on blue; a box corner and an e with an acute accent in UTF-8; a colour of
    // the 256-colour cube (a light green) and one given as RGB (near white).
    dir.write("KLEUREN.SH",
              "printf '\\033[1;31mrood\\033[0m \\033[33;44mgeel\\033[0m \\342\\224\\214\\303\\251 "
              "\\033[38;5;83mgroen\\033[0m \\033[38;2;250;250;250mwit\\033[0m \\033[7mom\\033[0m\\n'\n");
    const RunResult r = runCommand(dir, "<DOS>sh [SRC]\\KLEUREN.SH");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    const int row = rowOfText(r.screen, "rood geel");
    ASSERT_EQ(row, 2);
    EXPECT_EQ(r.screen.attrAt(1, row), 0x0C);
    EXPECT_EQ(r.screen.attrAt(5, row), 0x07);
    EXPECT_EQ(r.screen.attrAt(6, row), 0x16);
    EXPECT_EQ(r.screen.charAt(11, row), 0xDA);
    EXPECT_EQ(r.screen.charAt(12, row), 0x82);
    EXPECT_EQ(r.screen.text(14, row, 5), "groen");
    EXPECT_EQ(r.screen.attrAt(14, row), 0x0A);
    EXPECT_EQ(r.screen.attrAt(20, row), 0x0F);
    EXPECT_EQ(r.screen.attrAt(24, row), 0x70) << "reverse video";
}

TEST(MachineScreen, ALongOutputScrollsTheScreenAsTheConsoleDoes) {
    MenuDirectory dir;
    const RunResult r = runCommand(dir, "<DOS>seq 1 40");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.screen.trimmedRow(25), "Druk op een toets...");
    EXPECT_EQ(r.screen.trimmedRow(23), "40");
    EXPECT_EQ(r.screen.trimmedRow(1), "18");
}

// Keys typed once a command runs go to it; those the menu had not read yet when it started stay
// the menu's, as on the host's terminal (the script's waits put keys after the start).
TEST(MachineScreen, TheRestOfTheKeyScriptGoesToTheCommand) {
    MenuDirectory dir;
    const RunResult r = runCommand(dir, "<DOS>read regel; echo \"gelezen: $regel\"", "Enter,@20,j,a,Enter");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.screen.trimmedRow(2), "ja") << "the terminal echoes what is typed";
    EXPECT_EQ(r.screen.trimmedRow(3), "gelezen: ja");
    // What is typed once the command has ended is the prompt's: the menu comes back. (Keys typed
    // while it runs are its terminal's, read or not.)
    EXPECT_TRUE(runCommand(dir, "<DOS>read regel", "Enter,@20,j,Enter,@90,Space").screen.sameCells(dir.run("").screen));
}

TEST(MachineScreen, KeysTypedAheadOfACommandStayTheMenus) {
    MenuDirectory dir;
    // However long the command takes, the second Enter is the prompt's: the menu comes back.
    for (const char* action : {"<DOS>echo snel", "<DOS>sleep 0.3"})
        EXPECT_TRUE(runCommand(dir, action, "Enter,Enter").screen.sameCells(dir.run("").screen)) << action;
}

TEST(MachineScreen, AFullScreenProgramsOwnScreenAndHiddenCursorAreGivenBack) {
    MenuDirectory dir;
    dir.write("SCHERM.SH", "echo voor\nprintf '\\033[?1049h\\033[?25l\\033[2J\\033[5;5Hweg'\nsleep 0.2\n"
                           "printf '\\033[?1049l\\033[?25h'\necho na\n");
    const RunResult r = runCommand(dir, "<DOS>sh [SRC]\\SCHERM.SH");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.screen.trimmedRow(2), "voor");
    EXPECT_EQ(r.screen.trimmedRow(3), "na");
    EXPECT_EQ(rowOfText(r.screen, "weg"), 0);
    EXPECT_NE(r.screen.values.at("cursor"), "hidden");
    // While a program hides the cursor, the machine's is hidden.
    dir.write("VERBORGEN.SH", "printf '\\033[?25l'\nsleep 5\n");
    const RunResult hidden = runCommand(dir, "<CMD>sh [SRC]\\VERBORGEN.SH", "Enter");
    ASSERT_EQ(rowOfText(hidden.screen, "VERBORGEN.SH"), 1) << "the command's screen";
    EXPECT_EQ(hidden.screen.values.at("cursor"), "hidden");
}

TEST(MachineScreen, ExtendedKeysReachTheCommandAsATerminalSendsThem) {
    MenuDirectory dir;
    const RunResult r = runCommand(dir, "<DOS>read -r regel; printf %s \"$regel\" | od -An -tx1", "Enter,@20,Up,F1,Del,Enter");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.screen.trimmedRow(3), " 1b 5b 41 1b 4f 50 1b 5b 33 7e");
}

TEST(MachineScreen, ACommandThatDiesOrHangsUpItsTerminalLeavesTheMenuGoingOn) {
    MenuDirectory dir;
    const RunResult killed = runCommand(dir, "<DOS>echo bijna; kill -9 $$");
    ASSERT_TRUE(killed.dumped) << killed.errorOutput;
    EXPECT_EQ(killed.screen.trimmedRow(2), "bijna");
    EXPECT_NE(rowOfText(killed.screen, "Druk op een toets..."), 0);
    // (The wait in the script keeps a still screen from switching the machine off meanwhile.)
    const RunResult hungUp = runCommand(dir, "<DOS>exec 0<&- 1>&- 2>&-; sleep 0.3; touch [SRC]\\KLAAR.TXT", "Enter,@300");
    ASSERT_TRUE(hungUp.dumped) << hungUp.errorOutput;
    EXPECT_NE(rowOfText(hungUp.screen, "Druk op een toets..."), 0);
    EXPECT_TRUE(dir.exists("KLAAR.TXT"));
}

TEST(MachineScreen, ACommandThatIgnoresItsKeysIsEndedWithTheMachine) {
    MenuDirectory dir;
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = runCommand(dir, "<CMD>echo $$ > [SRC]\\PID.TXT; exec sleep 60", "Enter,@20,x,Esc,Enter");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.exitCode, WaitedForKey);
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_NE(rowOfText(r.screen, "exec sleep 60"), 0) << "the screen of the command";
    std::ifstream in(dir.path() + "/PID.TXT");
    int pid = 0;
    ASSERT_TRUE(in >> pid);
    EXPECT_EQ(kill(pid, 0), -1) << "the command is gone";
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace pellidor_test
