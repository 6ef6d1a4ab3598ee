// The menu program in a terminal: every screen it shows compared cell for cell (characters and
// colours) with the same moment of a headless run, commands run through the command interpreter,
// the end with its banner, signals, and menu texts holding terminal control bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

struct MenuScreenCase {
    const char* name;
    std::vector<const char*> tmuxKeys;
    const char* headlessKeys;
    const char* shownText;  // on the screen once the keys have been taken
};

TEST(PellidorInTerminal, EveryScreenShowsAsTheVgaShowsIt) {
    const MenuScreenCase cases[] = {
        {"desktop and main menu", {}, "", "Hoofdmenu"},
        {"highlight moved", {"Down", "Down"}, "Down,Down", "Inhoud van de menumap"},
        {"submenu", {"Enter"}, "Enter", "Wat is Pellidor?"},
        {"text page", {"Enter", "Enter"}, "Enter,Enter", "Druk op een toets..."},
        {"quit dialog", {"Escape"}, "Esc", "Wilt u stoppen?"},
    };
    const MenuFolder folder("pellidor-screens", demoMenu());
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{80, 25}, {104, 33}}) {
        for (const MenuScreenCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(columns) + "x" + std::to_string(rows));
            const Grid expected = folder.reference(c.headlessKeys);
            TmuxSession tmux(columns, rows, folder.inTerminal());
            ASSERT_TRUE(tmux.waitForText(MenuHint));
            for (const char* key : c.tmuxKeys) tmux.sendKeys(key);
            ASSERT_TRUE(tmux.waitForText(c.shownText));
            expectScreen(tmux, columns, rows, expected);
        }
    }
}

TEST(PellidorInTerminal, QuittingLeavesTheBannerOnTopAndThePromptOnRowFour) {
    const MenuFolder folder("pellidor-quit", demoMenu());
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{80, 25}, {132, 43}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        TmuxSession tmux(columns, rows, folder.inTerminal() + "; echo EXIT=$?");
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        tmux.sendKeys("Escape");
        ASSERT_TRUE(tmux.waitForText("Wilt u stoppen?"));
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("EXIT=0"));
        const std::vector<std::string> lines = tmux.lines();
        EXPECT_EQ(lines[0].rfind("\u2554", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(" Pellidor "), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1].rfind("\u2551  Pellidor", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2].rfind("\u255a", 0), 0u) << lines[2];
        EXPECT_EQ(lines[3].rfind("EXIT=0", 0), 0u) << lines[3];
        // Standard colours again: light grey on blue, the title white on blue.
        const Grid screen = parseCapture(tmux.capture(true), columns, rows);
        EXPECT_EQ(screen[1][0].fg, "2;170;170;170");
        EXPECT_EQ(screen[1][0].bg, "2;0;0;170");
        EXPECT_EQ(screen[0][37].fg, "2;255;255;255") << describe(screen[0][37]);
    }
}

TEST(PellidorInTerminal, ADosCommandShowsItsOutputAndItsPromptTakesAKey) {
    const MenuFolder folder("pellidor-dos", demoMenu());
    const Grid menuAfter = folder.reference("Down,Down");
    TmuxSession tmux(90, 30, folder.inTerminal());
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    for (const char* key : {"Down", "Down", "Enter"}) tmux.sendKeys(key);
    ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
    const std::vector<std::string> lines = tmux.lines();
    // The echoed command on top, then what ls wrote, then the prompt.
    EXPECT_EQ(lines[0].rfind("ls -l Z:\\", 0), 0u) << lines[0];
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_NE(all.find("PELLIDOR.DAT"), std::string::npos) << all;
    EXPECT_NE(all.find("pellidor ->"), std::string::npos) << all;
    tmux.sendKeys("x");
    expectScreen(tmux, 90, 30, menuAfter);
}

// A full-screen child that is itself a program on the virtual PC in the terminal display (as the
// viewer is): it takes the terminal, gives it back at its end, and the menu comes back whole.
TEST(PellidorInTerminal, AFullScreenChildOnTheVirtualPcHandsTheTerminalBack) {
    const MenuFolder folder("pellidor-child",
                            "MAIN\r\nTITLE=Kind\r\nMENUTITLE=Menu\r\nMENU_=Probe starten\r\n<CMD>./probe\r\n"
                            "MENU_=Stoppen\r\n<END>\r\nEND\r\n");
    std::filesystem::create_symlink(probePath(), folder.path() + "/probe");
    const Grid menu = folder.reference("");
    TmuxSession tmux(80, 25, folder.inTerminal() + "; echo EXIT=$?");
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitForText("Key none"));
    tmux.sendKeys("Down");
    ASSERT_TRUE(tmux.waitForText("Key 5000"));
    tmux.sendKeys("Escape");
    expectScreen(tmux, 80, 25, menu);
    // The menu reads keys again: down to Stoppen, Enter ends it.
    tmux.sendKeys("Down");
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitForText("EXIT=0"));
}

TEST(PellidorInTerminal, SigtermInTheMenuLeavesTheTerminalsModesAsTheyWere) {
    const MenuFolder folder("pellidor-term", demoMenu());
    const std::string dir = folder.path();
    const std::string line = "stty -a > " + dir + "/before; sh -c " +
                             TmuxSession::quote("echo $$ > " + dir + "/pid; " + folder.inTerminal("COLORTERM=truecolor", true)) +
                             "; echo EXIT=$?; stty -a > " + dir + "/after; echo done";
    TmuxSession tmux(80, 25, line);
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitForText("Wat is Pellidor?"));
    ASSERT_EQ(std::system(("kill -TERM " + readFile(dir + "/pid")).c_str()), 0);
    ASSERT_TRUE(tmux.waitForText("done"));
    EXPECT_NE(tmux.capture().find("EXIT=143"), std::string::npos) << tmux.capture();
    EXPECT_EQ(readFile(dir + "/after"), readFile(dir + "/before"));
}

TEST(PellidorInTerminal, ControlBytesInMenuTextsNeverReachTheTerminal) {
    // ESC, a CSI that would clear the screen, an OSC that would set the title, BEL.
    const std::string evil = "\x1b[2J\x1b]0;owned\x07";
    const std::string menu = "MAIN\r\nTITLE=Titel " + evil + "\r\nMENUTITLE=Menu\r\nMENU_=Keuze " + evil +
                             " eind\r\n<TXT>Pagina " + evil + " eind\r\n<TXT>\x1b" + "c reset\r\nMENU_=Stoppen\r\n<END>\r\nEND\r\n";
    const MenuFolder folder("pellidor-control", menu);
    for (const auto& [keys, headless, shown] : std::vector<std::tuple<std::vector<const char*>, const char*, const char*>>{
             {{}, "", "Keuze \u2190[2J\u2190]0;owned\u2022 eind"},
             {{"Enter"}, "Enter", "Pagina \u2190[2J\u2190]0;owned\u2022 eind"}}) {
        SCOPED_TRACE(headless);
        TmuxSession tmux(80, 25, folder.inTerminal());
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        for (const char* key : keys) tmux.sendKeys(key);
        ASSERT_TRUE(tmux.waitForText(shown));
        expectScreen(tmux, 80, 25, folder.reference(headless));
        EXPECT_NE(tmux.paneValue("#{pane_title}"), "owned");
    }
}

}  // namespace

// The writer sets tab stops of its own on the picture's columns; whichever way the program ends,
// the shell after it finds the standard stops, every 8 columns, again.
TEST(PellidorInTerminal, TheStandardTabStopsAreBackAfterTheEnd) {
    struct Case {
        const char* name;
        int columns, rows;
        bool signalled;  // ended by SIGTERM, else by the quit question
    };
    const Case cases[] = {
        {"quit in 80x25", 80, 25, false},
        {"quit in 132x43", 132, 43, false},
        {"SIGTERM in 80x25", 80, 25, true},
        {"SIGTERM in 101x30", 101, 30, true},
    };
    const MenuFolder folder("pellidor-tabs", demoMenu());
    const std::string dir = folder.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = "sh -c " + TmuxSession::quote("echo $$ > " + dir + "/pid; " +
                                                                folder.inTerminal("COLORTERM=truecolor", true)) +
                                 "; printf 'TABS:a\\tb\\tc\\n'";
        TmuxSession tmux(c.columns, c.rows, line);
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        if (c.signalled) {
            ASSERT_EQ(std::system(("kill -TERM " + readFile(dir + "/pid")).c_str()), 0);
        } else {
            tmux.sendKeys("Escape");
            ASSERT_TRUE(tmux.waitForText("Wilt u stoppen?"));
            tmux.sendKeys("Enter");
        }
        EXPECT_TRUE(tmux.waitForText("TABS:a  b       c"));
    }
}
