// The terminal display end to end, with the probe program in tmux: the picture and its colours,
// keys, console text, child programs, the end, signals and resizing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

// Handed to env as an assignment; in the picture test, COLORTERM=truecolor is one of the settings
// the display maps to direct colour.
const char* const TrueColour = "COLORTERM=truecolor";

// Builds one shell command line: env drops VPC_DISPLAY and applies the assignments, which may be
// several separated by spaces, such as "COLORTERM= TERM=xterm", before the probe runs with its
// arguments. Callers may append "; echo EXIT=$?" so that the shell prints the probe's exit status.
std::string probeIn(const std::string& environment, const std::string& arguments = "") {
    return "env -u VPC_DISPLAY " + environment + " " + probePath() + " " + arguments;
}

// The menu is up when its status line is drawn.
void waitForMenu(TmuxSession& tmux, const std::string& status = "Key none") { tmux.waitForText(status); }

// One terminal to try: its size, the environment the probe starts with, and the colour depth that
// the reference picture is converted to before comparing.
struct ScreenCase {
    const char* name;
    int columns, rows;
    const char* environment;
    frontend::ColourDepth depth;
};

// The bar starts on entry 1, and two Downs move it to entry 3 (1 % 5 + 1 = 2, then 2 % 5 + 1 = 3).
// The headless reference gets the same two keys, so every tmux case must match it cell for cell
// once the picture is centred.
TEST(ProbeInTerminal, ShowsThePictureWithTheVgasColoursCentred) {
    const ScreenCase cases[] = {
        {"80x25 direct colour", 80, 25, TrueColour, frontend::ColourDepth::Direct},
        {"100x40 direct colour", 100, 40, "COLORTERM=24bit", frontend::ColourDepth::Direct},
        {"81x26 direct colour", 81, 26, TrueColour, frontend::ColourDepth::Direct},
        {"80x25 256 colours", 80, 25, "COLORTERM=", frontend::ColourDepth::Indexed256},
        {"80x25 16 colours (88 in the entry)", 80, 25, "COLORTERM= TERM=rxvt-unicode", frontend::ColourDepth::Ansi16},
        {"80x25 8 colours", 80, 25, "COLORTERM= TERM=xterm", frontend::ColourDepth::Ansi8},
        {"80x25 no colours", 80, 25, "COLORTERM= TERM=xterm-mono", frontend::ColourDepth::Mono},
    };
    const std::string dir = scratchDirectory("picture");
    // The later lines read reference.dump in the same directory again, so all depths are converted
    // from this one headless run.
    const Grid expected = gridOfDump(headlessDump(dir, probePath(), "Down,Down"), frontend::ColourDepth::Direct);
    const Grid expectedIndexed = gridOfDump(dir + "/reference.dump", frontend::ColourDepth::Indexed256);
    const Grid expected16 = gridOfDump(dir + "/reference.dump", frontend::ColourDepth::Ansi16);
    const Grid expected8 = gridOfDump(dir + "/reference.dump", frontend::ColourDepth::Ansi8);
    const Grid expectedMono = gridOfDump(dir + "/reference.dump", frontend::ColourDepth::Mono);
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession tmux(c.columns, c.rows, probeIn(c.environment));
        waitForMenu(tmux);
        tmux.sendKeys("Down");
        tmux.sendKeys("Down");
        // Any depth not named in the chain falls through to the monochrome grid.
        expectScreen(tmux, c.columns, c.rows,
                     c.depth == frontend::ColourDepth::Direct       ? expected
                     : c.depth == frontend::ColourDepth::Indexed256 ? expectedIndexed
                     : c.depth == frontend::ColourDepth::Ansi16     ? expected16
                     : c.depth == frontend::ColourDepth::Ansi8      ? expected8
                                                                    : expectedMono);
        // The caption's ESC, CSI and OSC bytes are glyphs on the screen, not commands to the terminal.
        EXPECT_NE(tmux.capture().find("\u2190[2J\u2190]0;owned\u2022 end"), std::string::npos);
        // If the OSC in the second caption reached tmux as a command, the pane title would have
        // become "owned".
        EXPECT_NE(tmux.paneValue("#{pane_title}"), "owned");
    }
}

// Each expected status is the probe's keystroke in hex: the high byte is the scan code and the low
// byte the character. For example, Enter is 1C0D (scan 1C, character 0D), while Up is 4800 because
// extended keys carry character 00.
TEST(ProbeInTerminal, EveryKeyBecomesTheKeystrokeOfAPcKeyboard) {
    struct KeyCase {
        const char* keys;  // for send-keys; a leading '=' sends the rest as literal text
        const char* keystroke;
    };
    const KeyCase cases[] = {
        {"Enter", "1C0D"}, {"Up", "4800"},   {"Down", "5000"},  {"Left", "4B00"},  {"Right", "4D00"},
        {"Home", "4700"},  {"End", "4F00"},  {"PPage", "4900"}, {"NPage", "5100"}, {"IC", "5200"},
        {"DC", "5300"},    {"Tab", "0F09"},  {"BTab", "0F00"},  {"Space", "3920"}, {"F1", "3B00"},
        {"F2", "3C00"},    {"F3", "3D00"},   {"F4", "3E00"},    {"F5", "3F00"},    {"F6", "4000"},
        {"F7", "4100"},    {"F8", "4200"},   {"F9", "4300"},    {"F10", "4400"},   {"=a", "1E61"},
        {"=Z", "2C5A"},    {"=5", "0635"},   {"=\u00e9", "0082"}, {"=\u00df", "00E1"}, {"=\u00c4", "008E"},
        {"C-a", "1E01"},   {"BSpace", "0E08"},
    };
    // One session serves every case, so the order matters: the only Enter arrives while the bar is
    // on entry 1, so no command runs, and no case types g, c, h or Esc.
    TmuxSession tmux(80, 25, probeIn(TrueColour));
    waitForMenu(tmux);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string keys = c.keys;
        // Literal text lets the test send characters such as é, which arrives as character 82 with
        // scan 00.
        if (keys[0] == '=') tmux.sendText(keys.substr(1));
        else tmux.sendKeys(keys);
        // Each case's status differs from the one before it, so the wait cannot be met by the
        // previous key's line.
        ASSERT_TRUE(tmux.waitForText(std::string("Key ") + c.keystroke));
    }
}

TEST(ProbeInTerminal, TheHardwareCursorShowsWhereTheBiosHasIt) {
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{80, 25}, {90, 31}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        TmuxSession tmux(columns, rows, probeIn(TrueColour));
        waitForMenu(tmux);
        // The probe starts with the cursor hidden, and tmux reports this as cursor_flag 0.
        EXPECT_EQ(tmux.paneValue("#{cursor_flag}"), "0") << "parked off the screen: hidden";
        tmux.sendText("c");
        // 2E63 is 'c' (scan 2E, character 63), so this wait confirms the probe has taken the key.
        waitForMenu(tmux, "Key 2E63");
        // The 80x25 picture is centred, so the column-30, row-20 BIOS position is shifted by half
        // the spare space. At 90x31 that is (10 / 2) + 30 = 35 and (6 / 2) + 20 = 23, giving
        // "35,23".
        const std::string where = std::to_string((columns - 80) / 2 + 30) + "," + std::to_string((rows - 25) / 2 + 20);
        // The cursor may move after the status line is drawn, so the check is polled instead of
        // read once.
        EXPECT_TRUE(tmux.waitFor([&](const std::string&) {
            return tmux.paneValue("#{cursor_flag} #{cursor_x},#{cursor_y}") == "1 " + where;
        }));
        tmux.sendText("h");
        // 2368 is 'h'.
        waitForMenu(tmux, "Key 2368");
        EXPECT_TRUE(tmux.waitFor([&](const std::string&) { return tmux.paneValue("#{cursor_flag}") == "0"; }));
    }
}

TEST(ProbeInTerminal, EscLeavesTheBannerOnTopAndThePromptBelowIt) {
    // At 120x40 the banner must also start at row 0, column 0, unlike the centred menu.
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{80, 25}, {120, 40}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        TmuxSession tmux(columns, rows, probeIn(TrueColour) + "; echo EXIT=$?");
        waitForMenu(tmux);
        tmux.sendKeys("Escape");
        ASSERT_TRUE(tmux.waitForText("EXIT=0"));
        const std::vector<std::string> lines = tmux.lines();
        ASSERT_GE(lines.size(), 4u);
        // Rows 0 to 2 are the three-row double frame, opening with ╔═, that endWithBanner draws
        // before it moves the console cursor to row 4.
        EXPECT_EQ(lines[0].rfind("\u2554\u2550", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(" Probe "), std::string::npos);
        EXPECT_EQ(lines[1].rfind("\u2551  Probe 1.0 - the terminal display's test program", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2].rfind("\u255a\u2550", 0), 0u) << lines[2];
        // endWithBanner moves the cursor to column 1 of row 4, which is index 3 here, so the
        // shell's output lands right below the frame.
        EXPECT_EQ(lines[3].rfind("EXIT=0", 0), 0u) << lines[3];
        // The banner keeps its colours: white on blue title, light grey on blue frame.
        const Grid screen = parseCapture(tmux.capture(true), columns, rows);
        // The frame uses attribute 0x17: foreground 7 is grey (170,170,170) and background 1 is
        // blue (0,0,170).
        EXPECT_EQ(screen[1][0].fg, "2;170;170;170");
        EXPECT_EQ(screen[1][0].bg, "2;0;0;170");
        // An empty background means no colour was set, so the row keeps the terminal's default.
        EXPECT_EQ(screen[3][0].bg, "") << "the prompt's row is the terminal's own";
    }
}

TEST(ProbeInTerminal, ConsoleTextBeforeThePicturePassesThroughAsText) {
    TmuxSession tmux(80, 25, probeIn(TrueColour, "--console") + "; echo EXIT=$?");
    ASSERT_TRUE(tmux.waitForText("Press a key."));
    std::vector<std::string> lines = tmux.lines();
    EXPECT_EQ(lines[0].rfind("Probe 1.0 - the terminal display's test program", 0), 0u) << lines[0];
    // The bytes 01 02 1B 7F B0 DB must appear as their code page 437 glyphs, not as control
    // characters.
    EXPECT_EQ(lines[1].rfind("Glyphs: \u263a\u263b\u2190\u2302\u2591\u2588 and a line feed alone:", 0), 0u) << lines[1];
    // A line feed alone goes down without returning to the first column.
    EXPECT_EQ(lines[2].rfind(std::string(37, ' ') + "here. Press a key.", 0), 0u) << lines[2];
    tmux.sendKeys("x");
    ASSERT_TRUE(tmux.waitForText("EXIT=0"));
    lines = tmux.lines();
    // readKey returned, so the text after it comes on row 3 and the shell's status on row 4.
    EXPECT_EQ(lines[3].rfind("Key taken.", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("EXIT=0", 0), 0u) << lines[4];
}

TEST(ProbeInTerminal, AChildProgramGetsTheTerminalInItsNormalModes) {
    // The output is split into one word per line, and grep -x keeps only the exact words, so both
    // the set form (icanon) and the cleared form (-icanon) of each mode are visible.
    const std::string command =
        "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo -e isig -e opost -e -icanon -e -echo; echo child-done";
    TmuxSession tmux(100, 30, probeIn(std::string(TrueColour) + " PROBE_COMMAND=" + TmuxSession::quote(command)));
    waitForMenu(tmux);
    // Three Downs take the bar from entry 1 to entry 4, which is the only entry where Enter runs
    // the command.
    for (const char* key : {"Down", "Down", "Down", "Enter"}) tmux.sendKeys(key);
    ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
    const std::vector<std::string> lines = tmux.lines();
    // The command's echo on the first row, the child's output below it, the prompt after that.
    EXPECT_EQ(lines[0].rfind("stty -a", 0), 0u) << lines[0];
    std::string output;
    // Trailing spaces are trimmed and the rows are joined with newlines, so the checks can search
    // across rows.
    for (size_t i = 1; i < lines.size(); ++i) output += lines[i].substr(0, lines[i].find_last_not_of(' ') + 1) + "\n";
    EXPECT_NE(output.find("isig\nicanon\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\necho\n"), std::string::npos) << output;
    EXPECT_NE(output.find("opost\n"), std::string::npos) << output;
    // The prompt begins with \r\n after the child's own final newline, which leaves one empty row
    // before it.
    EXPECT_NE(output.find("child-done\n\nDruk op een toets..."), std::string::npos) << output;
    // A key, and the menu is back as it was.
    tmux.sendKeys("x");
    // The x was taken by readKey in runCommand, so the status still shows the menu's last key,
    // Enter (1C0D).
    ASSERT_TRUE(tmux.waitForText("Key 1C0D"));
    EXPECT_NE(tmux.capture().find("Run a command"), std::string::npos);
}

TEST(ProbeInTerminal, AFullScreenChildWorks) {
    const std::string dir = scratchDirectory("fullscreen");
    {
        std::ofstream text(dir + "/page.txt");
        for (int i = 1; i <= 100; ++i) text << "line number " << i << " of the page\n";
    }
    TmuxSession tmux(80, 25, probeIn(std::string(TrueColour) + " PROBE_COMMAND=" +
                                     TmuxSession::quote("less " + dir + "/page.txt")));
    waitForMenu(tmux);
    // Up wraps the bar from entry 1 to 5, and the second Up brings it to 4, "Run a command".
    for (const char* key : {"Up", "Up", "Enter"}) tmux.sendKeys(key);
    ASSERT_TRUE(tmux.waitForText("line number 1 of the page"));
    tmux.sendKeys("Space");
    ASSERT_TRUE(tmux.waitForText("line number 30 of the page"));
    tmux.sendKeys("q");
    ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
    // Enter answers the key prompt; the status still holds the Enter that started the command.
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitForText("Key 1C0D"));
    EXPECT_NE(tmux.capture().find("Run a command"), std::string::npos);
}

TEST(ProbeInTerminal, AnyEndGivesTheTerminalBackAsItWas) {
    struct EndCase {
        const char* name;
        const char* signal;  // for kill; empty: Ctrl-C typed
        int exitCode;
    };
    // Each exit code is 128 plus the signal's number, as the shell reports it: Ctrl-C is 128 + 2 =
    // 130, and SIGTERM is 128 + 15 = 143.
    const EndCase cases[] = {
        {"Ctrl-C", "", 130},
        {"SIGTERM", "TERM", 143},
        {"SIGHUP", "HUP", 129},
        {"crash", "SEGV", 139},
        {"SIGQUIT", "QUIT", 131},
        {"SIGUSR1", "USR1", 138},
        {"SIGUSR2", "USR2", 140},
        {"SIGPIPE", "PIPE", 141},
        {"SIGALRM", "ALRM", 142},
        {"SIGVTALRM", "VTALRM", 154},
        {"SIGXCPU", "XCPU", 152},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory; Ctrl-C is filed as INT.
        const std::string dir = scratchDirectory(std::string("end-") + (c.signal[0] ? c.signal : "INT"));
        // sh writes its own PID and then execs the probe, so the pid file names the probe itself.
        // The stty records taken before and after let the test compare the terminal modes.
        const std::string line = "stty -a > " + dir + "/before; sh -c " +
                                 TmuxSession::quote("echo $$ > " + dir + "/pid; exec " + probeIn(TrueColour)) +
                                 "; echo EXIT=$?; stty -a > " + dir + "/after; echo done";
        TmuxSession tmux(80, 25, line);
        waitForMenu(tmux);
        tmux.sendKeys("Down");
        // Waiting for Down's status ensures the probe is in its menu loop, with its terminal set
        // up, before it is ended.
        waitForMenu(tmux, "Key 5000");
        if (c.signal[0]) {
            const std::string kill = std::string("kill -") + c.signal + " " + readFile(dir + "/pid");
            ASSERT_EQ(std::system(kill.c_str()), 0);
        } else {
            tmux.sendKeys("C-c");
        }
        ASSERT_TRUE(tmux.waitForText("done"));
        EXPECT_NE(tmux.capture().find("EXIT=" + std::to_string(c.exitCode)), std::string::npos) << tmux.capture();
        // Every terminal mode must be as it was before the probe started.
        EXPECT_EQ(readFile(dir + "/after"), readFile(dir + "/before"));
        // Cursor shown, autowrap on.
        EXPECT_EQ(tmux.paneValue("#{cursor_flag}#{wrap_flag}"), "11");
        if (std::string(c.signal) == "HUP") {
            // Nothing more was written: the menu is still on the screen.
            EXPECT_NE(tmux.capture().find(" Probe "), std::string::npos);
        }
        // exitHandler sets video mode 3, which clears the screen, so the top row holds only what
        // the shell wrote after the probe ended.
        if (std::string(c.signal) == "TERM" || c.signal[0] == 0) {
            // The exit hook set the video mode: the screen was cleared; on top are the shell's
            // note of the signal ("Terminated") or the status.
            const std::string top = tmux.lines()[0];
            EXPECT_TRUE(top.rfind("EXIT=", 0) == 0 || top.rfind("Terminated", 0) == 0) << tmux.capture();
        }
    }
}

// Stopped by a job-control shell and continued with fg: the terminal is the shell's while the
// program is stopped, and the program takes it again, picture and keys, when it goes on. (Ctrl-Z
// itself is a key in raw mode; the stop comes from outside here.)
TEST(ProbeInTerminal, StoppedAndContinuedItGivesTheTerminalBackAndTakesItAgain) {
    const std::string dir = scratchDirectory("stop");
    const Grid expected = gridOfDump(headlessDump(dir, probePath(), "Down"), frontend::ColourDepth::Direct);
    // An interactive bash with job control and a fixed prompt, so that "Stopped" and the fg
    // command work.
    TmuxSession tmux(80, 25, "env PS1='ready> ' bash --norc --noprofile -i");
    ASSERT_TRUE(tmux.waitForText("ready>"));
    tmux.sendText("stty -a > " + dir + "/before; sh -c 'echo $$ > " + dir + "/pid; exec " + probeIn(TrueColour) + "'");
    tmux.sendKeys("Enter");
    waitForMenu(tmux);
    // The stop is sent from outside, because Ctrl-Z is only a key while the probe has the terminal
    // in raw mode.
    ASSERT_EQ(std::system(("kill -TSTP " + readFile(dir + "/pid")).c_str()), 0);
    ASSERT_TRUE(tmux.waitForText("Stopped"));
    // The shell's own line editing works: what is typed is echoed.
    tmux.sendText("echo typed-$((6*7))");
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitForText("typed-42"));
    tmux.sendText("fg");
    tmux.sendKeys("Enter");
    waitForMenu(tmux);
    tmux.sendKeys("Down");
    // After fg the picture must again match the headless run with one Down, so the probe's state
    // survived the stop.
    expectScreen(tmux, 80, 25, expected);
    tmux.sendKeys("Escape");
    // The shell dropped the rest of the stopped command line; its prompt comes below the banner.
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return s.find("\u255d\nready> ") != std::string::npos; }));
    tmux.sendText("stty -a > " + dir + "/after");
    tmux.sendKeys("Enter");
    // The shell writes the file on its own schedule, so the test waits until it is not empty.
    ASSERT_TRUE(tmux.waitFor([&](const std::string&) { return !readFile(dir + "/after").empty(); }));
    EXPECT_EQ(readFile(dir + "/after"), readFile(dir + "/before"));
}

TEST(ProbeInTerminal, ASmallTerminalGetsAMessageAndThePictureComesBack) {
    const std::string dir = scratchDirectory("resize");
    const Grid expected = gridOfDump(headlessDump(dir, probePath(), ""), frontend::ColourDepth::Direct);
    TmuxSession tmux(80, 25, probeIn(TrueColour));
    waitForMenu(tmux);
    tmux.resize(60, 20);
    // The message names the required 80x24 and the size the terminal has now.
    ASSERT_TRUE(tmux.waitForText("Terminal too small: 80x24 needed, 60x20 given"));
    // The program keeps running, but a key typed while the message shows is dropped: nothing
    // happens that the user cannot see.
    tmux.sendKeys("Down");
    tmux.resize(100, 31);
    // At 100x31 the same 80x25 picture comes back, centred in the larger terminal.
    expectScreen(tmux, 100, 31, expected);
    tmux.resize(80, 25);
    expectScreen(tmux, 80, 25, expected);
}

}  // namespace
