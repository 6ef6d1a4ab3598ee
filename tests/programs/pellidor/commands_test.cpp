// Commands run through a real command interpreter (the host's shell), and how the menu reports
// a failure to start it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "menus.h"
#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

// The key prompt after a command: "Druk op een toets..." in white on black, the last text.
void expectKeyPrompt(const Screen& s, const std::string& context) {
    // A row of 0 means the text was found on no row, so the ASSERT ends the helper before the
    // checks below use that row.
    const int row = rowOfText(s, "Druk op een toets...");
    ASSERT_NE(row, 0) << context;
    EXPECT_EQ(s.trimmedRow(row), "Druk op een toets...") << context;
    // 0x0F is bright white on black, the same attribute as the echoed command on row 1, while
    // error messages use plain 0x07.
    EXPECT_EQ(s.attrAt(1, row), 0x0F) << context;
    // Rows run to 25, so checking every one below the prompt proves nothing was written after it.
    for (int y = row + 1; y <= 25; ++y) EXPECT_EQ(s.trimmedRow(y), "") << context;
    // 42 as the blue part of palette entry 1 is the standard value, while the desktop sets 30 (see
    // the check after a <CMD>), so this tells the command ran with the start-up palette restored.
    EXPECT_EQ(s.values.at("dac 1"), "0,0,42") << "the start-up mode's own palette while a command runs";
}

TEST(Commands, CmdRunsWithoutAskingForAKeyAndTheMenuComesBack) {
    MenuDirectory dir;
    // Three tags: upper case, lower case, and one without its closing bracket. The first two must
    // run, and the third must not be taken as a command at all.
    dir.writeMenu(menuFile({{"", "Maak", {"<CMD>touch [SRC]\\GEMAAKT.TXT"}},
                            {"", "Klein", {"<cmd>touch [SRC]\\KLEIN.TXT"}},
                            {"", "Zonder", {"<CMD touch [SRC]\\ZONDER.TXT"}}}));
    const Screen start = dir.run("").screen;
    const RunResult made = dir.run("Enter");
    EXPECT_EQ(made.exitCode, WaitedForKey);
    // A <CMD> returns straight to the menu, so the screen equals the one before Enter with no key
    // needed in between.
    EXPECT_TRUE(made.screen.sameCells(start)) << made.screen.firstDifference(start);
    EXPECT_EQ(made.screen.values.at("dac 1"), "0,0,30") << "the desktop palette is back";
    EXPECT_TRUE(dir.exists("GEMAAKT.TXT"));
    const RunResult small = dir.run("Down,Enter");
    EXPECT_TRUE(dir.exists("KLEIN.TXT"));
    const RunResult none = dir.run("Down,Down,Enter");
    EXPECT_FALSE(dir.exists("ZONDER.TXT"));
    // Choosing the entry with the broken tag leaves the menu looking as if only the highlight had
    // moved.
    EXPECT_TRUE(none.screen.sameCells(dir.run("Down,Down").screen));
}

TEST(Commands, DosAsksForAKeyAfterTheCommand) {
    MenuDirectory dir;
    dir.writeMenu(menuFile({{"", "Toon", {"<DOS>echo hallo"}}}));
    const RunResult r = dir.run("Enter");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.exitCode, WaitedForKey);
    // The echoed command takes row 1 in bright white, and what it prints follows below it.
    EXPECT_EQ(r.screen.trimmedRow(1), "echo hallo");
    EXPECT_EQ(r.screen.attrAt(1, 1), 0x0F);
    expectKeyPrompt(r.screen, "<DOS>");
    // The first Enter runs the command and the second answers the key prompt, which gives back the
    // start screen.
    EXPECT_TRUE(dir.run("Enter,Enter").screen.sameCells(dir.run("").screen));
}

TEST(Commands, FailuresToStartTheInterpreter) {
    MenuDirectory dir;
    dir.writeMenu(menuFile({{"", "Start", {"<CMD>touch [SRC]\\NOOIT.TXT"}}}));
    dir.write("GEWOON.TXT", "geen programma");
    // This file exists but has no execute bit, so the interpreter is found yet cannot start: the
    // second failure case.
    chmod((dir.path() + "/GEWOON.TXT").c_str(), 0644);
    struct Case {
        const char* name;
        std::string comspec;
        std::string message;
    };
    // The command as the menu echoes it, with [SRC] already replaced by the directory's DOS path.
    const std::string command = "touch " + dir.dosPath() + "\\NOOIT.TXT";
    for (const Case& c : {Case{"missing", dir.path() + "/GEENSHELL", "Fout: COMMAND.COM niet gevonden."},
                          Case{"not executable", dir.path() + "/GEWOON.TXT", "Fout bij het uitvoeren van: " + command}}) {
        const RunResult r = dir.run("Enter", {{"COMSPEC", c.comspec.c_str()}});
        ASSERT_TRUE(r.dumped) << c.name;
        EXPECT_EQ(r.exitCode, WaitedForKey) << c.name;
        EXPECT_EQ(r.screen.trimmedRow(1), command) << c.name;
        // Only the first 20 characters are searched, because the whole message may wrap onto a
        // second row.
        const int row = rowOfText(r.screen, c.message.substr(0, 20));
        ASSERT_NE(row, 0) << c.name;
        std::string message = r.screen.trimmedRow(row);
        // A trimmed row of exactly 80 characters means the message filled the row and went on in
        // the next one, so the two are joined. Example: the 28-byte prefix plus "touch ", the DOS
        // path and \NOOIT.TXT (10 bytes) passes 80 once the path exceeds 36 bytes.
        if (message.size() == 80) message += r.screen.trimmedRow(row + 1);
        EXPECT_EQ(message, c.message) << c.name;
        // Messages are plain grey (0x07), unlike the bright white echo on row 1.
        EXPECT_EQ(r.screen.attrAt(1, row), 0x07) << c.name;
        expectKeyPrompt(r.screen, c.name);
        EXPECT_FALSE(dir.exists("NOOIT.TXT")) << c.name;
        // COMSPEC is kept for the second run so the same failure happens before the prompt's Enter
        // brings the menu back.
        const RunResult back = dir.run("Enter,Enter", {{"COMSPEC", c.comspec.c_str()}});
        EXPECT_TRUE(back.screen.sameCells(dir.run("").screen)) << c.name;
    }
}

TEST(Commands, EscAtThePromptEndsTheWalk) {
    MenuDirectory dir;
    // One entry with two commands. Esc at the first prompt stops the walk, and any other key (x
    // here) goes on to the second command.
    dir.writeMenu(menuFile({{"", "Twee", {"<DOS>echo een", "<DOS>echo twee"}}}));
    EXPECT_TRUE(dir.run("Enter,Esc").screen.sameCells(dir.run("").screen));
    const Screen next = dir.run("Enter,x").screen;
    EXPECT_EQ(next.trimmedRow(1), "echo twee");
    expectKeyPrompt(next, "second command");
}

TEST(Commands, EndAndEscStopTheWalk) {
    MenuDirectory dir;
    // Main entry 1 opens submenu A and main entry 2 ends the program. The submenu's only entry
    // closes it. The <CMD> after each tag shows whether the walk went on past the tag.
    dir.writeMenu(menuFile({{"A", "Sub"}, {"", "Einde", {"<END>", "<CMD>touch [SRC]\\NA_END.TXT"}}},
                           {{"A", "Sluiten", {"<ESC>", "<CMD>touch [SRC]\\NA_ESC.TXT"}}}));
    const RunResult ended = dir.run("Down,Enter");
    // <END> ends the program itself, with exit code 0.
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_FALSE(dir.exists("NA_END.TXT"));
    const RunResult closed = dir.run("Enter,Enter");
    EXPECT_EQ(closed.exitCode, WaitedForKey);
    // <ESC> closes the submenu and leaves the main menu as it was at the start.
    EXPECT_TRUE(closed.screen.sameCells(dir.run("").screen));
    EXPECT_FALSE(dir.exists("NA_ESC.TXT"));
}

TEST(Commands, CommandFromASubmenuGivesTheSubmenuBack) {
    MenuDirectory dir;
    dir.writeMenu(menuFile({{"A", "Sub"}}, {{"A", "Een"}, {"A", "Maak", {"<CMD>touch [SRC]\\SUB.TXT"}}}));
    const RunResult r = dir.run("Enter,Down,Enter");
    EXPECT_TRUE(dir.exists("SUB.TXT"));
    // After the command the submenu is open again with its second entry highlighted, as it was
    // before Enter.
    EXPECT_TRUE(r.screen.sameCells(dir.run("Enter,Down").screen));
}

TEST(Commands, LongInterpreterPathAndTailArePassedWhole) {
    const std::string deep(70, 'm');
    MenuDirectory dir("pellidor", deep);
    // A link to /bin/sh with a 30-byte name, so the interpreter path is the long directory path
    // plus 31 bytes.
    std::filesystem::create_symlink("/bin/sh", dir.path() + "/" + std::string(30, 's'));
    const std::string comspec = dir.path() + "/" + std::string(30, 's');
    // The interpreter path must pass 79 bytes for the test to mean anything.
    ASSERT_GT(dir.dosPath().size() + 31, 79u);
    // Each [SRC] becomes the DOS path of the 70-byte directory, so the tail after touch holds that
    // path twice and passes 126 bytes.
    dir.writeMenu(menuFile({{"", "Lang", {"<CMD>touch [SRC]\\LANG1.TXT [SRC]\\LANG2.TXT"}}}));
    const RunResult r = dir.run("Enter", {{"COMSPEC", comspec.c_str()}});
    EXPECT_EQ(r.exitCode, WaitedForKey) << r.screen.trimmedRow(1);
    EXPECT_TRUE(dir.exists("LANG1.TXT"));
    EXPECT_TRUE(dir.exists("LANG2.TXT")) << "the tail is longer than 126 bytes";
}

TEST(Commands, CommandThatOutgrowsItsExpansionIsNotRun) {
    // With a 90-byte directory name, the three [SRC] expansions make the command outgrow its
    // expansion.
    MenuDirectory dir("pellidor", std::string(90, 'd'));
    dir.writeMenu(menuFile({{"", "Te lang", {"<DOS>touch [SRC]\\A [SRC]\\B [SRC]\\C"}}}));
    const RunResult r = dir.run("Enter");
    ASSERT_TRUE(r.dumped);
    EXPECT_EQ(r.exitCode, WaitedForKey);
    const int row = rowOfText(r.screen, "Fout bij het uitvoeren van: touch ");
    ASSERT_NE(row, 0);
    EXPECT_EQ(r.screen.attrAt(1, row), 0x07);
    expectKeyPrompt(r.screen, "overflow");
    // Neither file exists, so no part of the command ran.
    EXPECT_FALSE(dir.exists("A"));
    EXPECT_FALSE(dir.exists("B"));
    EXPECT_TRUE(dir.run("Enter,Enter").screen.sameCells(dir.run("").screen));
}

// A line longer than the 75 bytes an action line keeps loses the end of its command: what is
// left could name another file (here the folder above the one meant), so it is refused as a
// command that outgrows its expansion is.
TEST(Commands, CommandCutShortInTheMenuFileIsNotRun) {
    MenuDirectory dir;
    // A folder with a file inside and a sibling file beside it show that nothing is removed when
    // the cut line is refused.
    std::filesystem::create_directories(dir.path() + "/KEEP/OUDE_INSTALLATIE_MAP");
    dir.write("KEEP/OUDE_INSTALLATIE_MAP/A.TXT", "weg");
    dir.write("KEEP/BLIJFT.TXT", "blijft");
    const std::string line = "<DOS>rm -rf" + std::string(53, ' ') + "[SRC]\\KEEP\\OUDE_INSTALLATIE_MAP";
    ASSERT_EQ(line.substr(0, 75).substr(64), "[SRC]\\KEEP\\");  // cut where the folder above is left
    dir.writeMenu(menuFile({{"", "Opruimen", {line}}}));
    const RunResult r = dir.run("Enter");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.exitCode, WaitedForKey);
    const int row = rowOfText(r.screen, "Fout bij het uitvoeren van: rm -rf ");
    ASSERT_NE(row, 0) << r.screen.trimmedRow(1);
    EXPECT_EQ(r.screen.attrAt(1, row), 0x07);
    expectKeyPrompt(r.screen, "cut");
    EXPECT_TRUE(dir.exists("KEEP/BLIJFT.TXT"));
    EXPECT_TRUE(dir.exists("KEEP/OUDE_INSTALLATIE_MAP/A.TXT"));
    // Blanks past the limit lose nothing: such a line runs.
    dir.writeMenu(menuFile({{"", "Opruimen", {"<CMD>rm -rf [SRC]\\KEEP\\OUDE_INSTALLATIE_MAP" + std::string(60, ' ')}}}));
    EXPECT_EQ(dir.run("Enter").exitCode, WaitedForKey);
    EXPECT_FALSE(dir.exists("KEEP/OUDE_INSTALLATIE_MAP"));
    EXPECT_TRUE(dir.exists("KEEP/BLIJFT.TXT"));
}

}  // namespace
}  // namespace pellidor_test
