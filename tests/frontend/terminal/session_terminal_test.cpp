// A terminal session as its user lives it, with the menu in tmux: the terminal resized while a
// command or the viewer has it, Ctrl-L after a program in the background wrote over the picture, a
// command that leaves the kitty keyboard protocol or other default colours behind, and the menu
// started with its standard streams elsewhere (</dev/null, closed, a file, nohup).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

std::string menuWith(const std::string& entries) {
    return "MAIN\r\nTITLE=Sessie\r\nMENUTITLE=Menu\r\n" + entries + "MENU_=Stoppen\r\n<END>\r\nEND\r\n";
}

// A command that says that it runs and waits until the test lets it go.
constexpr const char* WaitForGo = "echo COMMAND RUNS\nwhile [ ! -e go ]; do sleep 0.05; done\n";

std::string textOfLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Regel " + std::to_string(i) + " van de tekst\r\n";
    return text;
}

void linkViewer(const MenuFolder& folder) {
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/txtview/txtview", folder.path() + "/txtview");
}

// A resize while a command or the viewer has the terminal reaches them, not the menu: the menu
// comes back for the size the terminal has then, centred, or with the note that it is too small
// (keys typed meanwhile dropped) until it is large enough again.
TEST(ResizedWhileAway, TheMenuComesBackForTheSizeTheTerminalHasThen) {
    const MenuFolder folder("resized-away",
                            menuWith("MENU_=Wachten\r\n<DOS>sh wait.sh\r\nMENU_=Bekijken\r\n<CMD>./txtview TEKST.TXT\r\n"));
    std::ofstream(folder.path() + "/wait.sh") << WaitForGo;
    std::ofstream(folder.path() + "/TEKST.TXT", std::ios::binary) << textOfLines(60);
    linkViewer(folder);
    const Grid onWaiting = folder.reference("");
    const Grid onViewing = folder.reference("Down");
    struct Case {
        const char* name;
        int columns, rows;            // at the start
        int awayColumns, awayRows;    // while away
        bool viewer;
    };
    const Case cases[] = {
        {"shrunk during a command", 100, 30, 60, 20, false},
        {"grown during a command", 80, 25, 100, 30, false},
        {"grown while the viewer runs from the menu", 80, 25, 120, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.path() + "/go");
        TmuxSession tmux(c.columns, c.rows, folder.inTerminal() + "; echo EXIT=$?");
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        if (c.viewer) {
            tmux.sendKeys("Down");
            tmux.sendKeys("Enter");
            ASSERT_TRUE(tmux.waitForText("Regel 1 van"));
            tmux.resize(c.awayColumns, c.awayRows);
            // The viewer follows the resize itself: its picture centred in the larger terminal.
            const std::string centred = "\n" + std::string(static_cast<size_t>(c.awayColumns - 80) / 2, ' ') + "Regel 1 van";
            ASSERT_TRUE(tmux.waitFor([&](const std::string& screen) { return screen.find(centred) != std::string::npos; }));
            tmux.sendKeys("Escape");
        } else {
            tmux.sendKeys("Enter");
            ASSERT_TRUE(tmux.waitForText("COMMAND RUNS"));
            tmux.resize(c.awayColumns, c.awayRows);
            std::ofstream(folder.path() + "/go") << "";
            ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
            tmux.sendKeys("x");
        }
        const Grid& menu = c.viewer ? onViewing : onWaiting;
        if (c.awayColumns < 80) {
            const std::string size = std::to_string(c.awayColumns) + "x" + std::to_string(c.awayRows);
            ASSERT_TRUE(tmux.waitForText("Terminal too small: 80x24 needed, " + size + " given"));
            // Nothing happens unseen: Down is dropped.
            tmux.sendKeys("Down");
            tmux.resize(c.columns, c.rows);
            expectScreen(tmux, c.columns, c.rows, menu);
        } else {
            expectScreen(tmux, c.awayColumns, c.awayRows, menu);
        }
    }
}

// The terminal is taken back from a command without asking it anything: the key prompt follows
// the command's output wherever the command left the cursor, also in a scroll region, in origin
// mode or on the other screen, and reads as plain text, also after the line-drawing set.
TEST(KeyPrompt, FollowsTheOutputWhereverTheCommandLeftTheCursor) {
    struct Case {
        const char* name;
        const char* output;  // printf's format
        int lastRow;         // the row of the output's last line (0: the echoed command)
        const char* lastLine;
    };
    const Case cases[] = {
        {"plain", "LINE ONE\\nLINE TWO\\n", 2, "LINE TWO"},
        {"a scroll region", "LINE ONE\\nLINE TWO\\n\\033[2;20r\\033[6;1HLINE SIX\\n", 5, "LINE SIX"},
        {"origin mode", "LINE ONE\\n\\033[3;20r\\033[?6h\\033[3;1HLINE FIVE\\n", 4, "LINE FIVE"},
        {"the other screen", "LINE ONE\\n\\033[?1049h\\033[4;1HELSEWHERE\\n", 1, "LINE ONE"},
        {"the line-drawing set", "LINE ONE\\n\\033(0", 1, "LINE ONE"},
    };
    const MenuFolder folder("key-prompt", menuWith("MENU_=Uitvoer\r\n<DOS>sh output.sh\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder.path() + "/output.sh") << "printf '" << c.output << "'\n";
        TmuxSession tmux(80, 25, folder.inTerminal());
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
        const std::vector<std::string> lines = tmux.lines();
        EXPECT_EQ(lines[1].rfind("LINE ONE", 0), 0u) << lines[1];
        EXPECT_EQ(lines[static_cast<size_t>(c.lastRow)].rfind(c.lastLine, 0), 0u) << lines[static_cast<size_t>(c.lastRow)];
        // The other screen's cursor is the main screen's now: the prompt comes below it.
        const size_t prompt = std::string(c.name) == "the other screen" ? 5 : static_cast<size_t>(c.lastRow) + 2;
        EXPECT_EQ(lines[prompt], "Druk op een toets...");
    }
}

// A program started in the background by a command writes over the picture later; Ctrl-L paints
// the whole screen anew, wherever the picture is shown.
TEST(CtrlL, PaintsTheWholeScreenAnewOverWhatAProgramInTheBackgroundWrote) {
    // The program in the background writes once the test makes a file named junk (for at most 30
    // seconds, so that none is left behind).
    const char* const background =
        "for i in $(seq 1 600); do [ -e junk ] && break; sleep 0.05; done\n"
        "[ -e junk ] && printf '\\033[31mJUNK FROM THE BACKGROUND\\n'\n";
    const MenuFolder folder("ctrl-l", menuWith("MENU_=Achtergrond\r\n<CMD>sh background.sh &\r\n"
                                               "MENU_=Pagina\r\n<TXT>Een regel tekst\r\n"));
    std::ofstream(folder.path() + "/background.sh") << background;
    struct Case {
        const char* name;
        std::vector<const char*> keys;  // after the entry that starts the program in the background
        const char* referenceKeys;
        const char* shown;
    };
    const Case cases[] = {
        {"the menu", {}, "", MenuHint},
        {"a text page", {"Down", "Enter"}, "Down,Enter", "Een regel tekst"},
        {"the quit question", {"Escape"}, "Esc", "Wilt u stoppen?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.path() + "/junk");
        const Grid expected = folder.reference(c.referenceKeys);
        TmuxSession tmux(90, 27, folder.inTerminal());
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        tmux.sendKeys("Enter");
        for (const char* key : c.keys) tmux.sendKeys(key);
        ASSERT_TRUE(tmux.waitForText(c.shown));
        std::ofstream(folder.path() + "/junk") << "";
        ASSERT_TRUE(tmux.waitForText("JUNK"));
        tmux.sendKeys("C-l");
        expectScreen(tmux, 90, 27, expected);
    }
    // The viewer, with the program in the background started beside it.
    std::filesystem::remove(folder.path() + "/junk");
    std::ofstream(folder.path() + "/TEKST.TXT", std::ios::binary) << textOfLines(60);
    const std::string txtview = std::string(BUILD_DIR) + "/programs/txtview/txtview";
    const std::string inFolder = "cd " + TmuxSession::quote(folder.path()) + " && ";
    const Grid viewer = gridOfDump(headlessDump(folder.path(), "sh -c " + TmuxSession::quote(inFolder + txtview + " TEKST.TXT"), ""),
                                   frontend::ColourDepth::Direct);
    TmuxSession tmux(90, 27, inFolder + "(sh background.sh &) && env -u VPC_DISPLAY COLORTERM=truecolor " + txtview + " TEKST.TXT");
    ASSERT_TRUE(tmux.waitForText("Regel 1 van"));
    std::ofstream(folder.path() + "/junk") << "";
    ASSERT_TRUE(tmux.waitForText("JUNK"));
    tmux.sendKeys("C-l");
    expectScreen(tmux, 90, 27, viewer);
}

// A command that leaves the kitty keyboard protocol on, or xterm's modifyOtherKeys, or other
// default colours: the menu sets them back when it takes the terminal back, and reads a key sent in
// the kitty protocol's encoding all the same (as a terminal that keeps the protocol on sends it).
TEST(LeftBehind, KeyboardProtocolsAndDefaultColoursAreSetBack) {
    const MenuFolder folder("left-behind", menuWith("MENU_=Achterlaten\r\n<CMD>sh leave.sh\r\n"));
    std::ofstream(folder.path() + "/leave.sh")
        << "printf '\\033[>1u\\033[>4;2m\\033]10;rgb:ff/00/00\\033\\\\\\033]11;rgb:00/00/ff\\033\\\\"
           "\\033]12;rgb:00/ff/00\\033\\\\'\n"
           "echo LEFT SET\nwhile [ ! -e go ]; do sleep 0.05; done\n";
    const Grid menu = folder.reference("");
    TmuxSession tmux(80, 25, folder.inTerminal() + "; echo EXIT=$?");
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitForText("LEFT SET"));
    EXPECT_EQ(tmux.paneValue("#{pane_fg} #{pane_bg}"), "#ff0000 #0000ff");
    std::ofstream(folder.path() + "/go") << "";
    expectScreen(tmux, 80, 25, menu);
    EXPECT_EQ(tmux.paneValue("#{pane_fg} #{pane_bg}"), "default default");
    // Esc in the kitty protocol's encoding asks whether to stop.
    tmux.sendText("\x1b[27u");
    ASSERT_TRUE(tmux.waitForText("Wilt u stoppen?"));
    tmux.sendText("\x1b[13u");
    ASSERT_TRUE(tmux.waitForText("EXIT=0"));
    EXPECT_EQ(tmux.paneValue("#{pane_fg} #{pane_bg}"), "default default");
}

// Keys in the kitty protocol's encoding and in modifyOtherKeys' reach the program as the keys they
// are (the probe shows each keystroke it takes).
TEST(LeftBehind, KeysInTheKittyProtocolsEncodingAreTheKeysTheyStandFor) {
    struct Case {
        const char* bytes;
        const char* keystroke;
    };
    const Case cases[] = {
        {"\x1b[13u", "1C0D"},      {"\x1b[9u", "0F09"},          {"\x1b[9;2u", "0F00"},
        {"\x1b[57352u", "4800"},   {"\x1b[57353u", "5000"},      {"\x1b[57364u", "3B00"},
        {"\x1b[97u", "1E61"},      {"\x1b[97;5u", "1E01"},       {"\x1b[27;2;65~", "1E41"},
        {"\x1b[127u", "0E08"},     {"\x1b[233u", "0082"},        {"\x1b[27;5;13~", "1C0D"},
    };
    TmuxSession tmux(80, 25, "env -u VPC_DISPLAY COLORTERM=truecolor " + probePath() + "; echo EXIT=$?");
    ASSERT_TRUE(tmux.waitForText("Key none"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keystroke);
        tmux.sendText(c.bytes);
        ASSERT_TRUE(tmux.waitForText(std::string("Key ") + c.keystroke));
    }
    // A key let go is no key: the next one pressed is what shows.
    tmux.sendText("\x1b[57352;1:3u");
    tmux.sendText("\x1b[98u");
    ASSERT_TRUE(tmux.waitForText("Key 3062"));
    tmux.sendText("\x1b[27u");
    ASSERT_TRUE(tmux.waitForText("EXIT=0"));
}

// The menu's own standard streams elsewhere: a command gets the terminal the menu is shown on for
// each of them that is not it, reads the keys typed there and shows its output and errors there; a
// redirection in the command's own text still holds.
TEST(StandardStreams, ACommandGetsTheTerminalForEachOfTheMenusStreamsThatIsNotIt) {
    const MenuFolder folder("streams",
                            menuWith("MENU_=Lezen\r\n<DOS>read x; echo got=$x; echo on-error >&2; echo kept > kept.txt\r\n"));
    struct Case {
        const char* name;
        const char* started;  // how the menu is started
        const char* file;     // a file the menu's own streams went to, which must hold no output
    };
    const Case cases[] = {
        {"standard input from /dev/null", "./pellidor </dev/null", ""},
        {"standard input closed", "./pellidor <&-", ""},
        {"standard output closed", "./pellidor >&-", ""},
        {"standard output to a file", "./pellidor >menu-out.txt", "menu-out.txt"},
        {"standard error to a file", "./pellidor 2>menu-err.txt", "menu-err.txt"},
        {"under nohup", "nohup ./pellidor", "nohup.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"kept.txt", "menu-out.txt", "menu-err.txt", "nohup.out"})
            std::filesystem::remove(folder.path() + "/" + file);
        TmuxSession tmux(80, 25, "cd " + TmuxSession::quote(folder.path()) + " && env -u VPC_DISPLAY COLORTERM=truecolor " +
                                     c.started + "; echo EXIT=$?");
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("read x"));
        tmux.sendText("typed here");
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("got=typed here"));
        ASSERT_TRUE(tmux.waitForText("on-error"));
        ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
        EXPECT_EQ(readFile(folder.path() + "/kept.txt"), "kept\n");
        if (*c.file) {
            const std::string held = readFile(folder.path() + "/" + c.file);
            EXPECT_EQ(held.find("got="), std::string::npos) << held;
            EXPECT_EQ(held.find("on-error"), std::string::npos) << held;
        }
        tmux.sendKeys("x");
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        tmux.sendKeys("Down");
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("EXIT=0"));
    }
}

}  // namespace
