// A locale whose character set is not UTF-8: glyphs in that set where it has them, lines and
// blocks through the terminal's line-drawing set, plain look-alikes otherwise, never a byte
// the terminal cannot show. The table of glyphs on its own; the menu in a Latin-1 locale in tmux
// (its bytes, and its lines as tmux draws the line-drawing set); and in xterm under Xvfb, which
// shows Latin-1 (tmux takes only UTF-8): its screen as xterm prints it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e_support.h"
#include "frontend/terminal/glyph_set.h"

namespace {

// xterm's line drawing, as its terminfo entry lists it (no solid block, no arrows).
const frontend::LineDrawingSet XtermLines{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""};
// A VT100's, switched with SO and SI once the second set is made the line drawing.
const frontend::LineDrawingSet Vt100Lines{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f", "\x1b(B\x1b)0"};

std::string glyphsOf(const std::string& cp437) {
    std::string out;
    for (char c : cp437) frontend::appendGlyph(out, static_cast<uint8_t>(c));
    return out;
}

TEST(GlyphSet, EachGlyphInTheSetItsLineDrawingOrALookAlike) {
    struct Case {
        const char* codeset;
        const frontend::LineDrawingSet* lines;
        std::string cp437, bytes;
        bool halves;
    };
    const Case cases[] = {
        // UTF-8, and a locale that names no set of its own: UTF-8 as it was.
        {"UTF-8", &XtermLines, "\x82\xCD", "\xC3\xA9\xE2\x95\x90", true},
        {"ANSI_X3.4-1968", &XtermLines, "\x82\xCD", "\xC3\xA9\xE2\x95\x90", true},
        // Latin-1: its own é and ·; a run of double lines as one switch to line drawing; the
        // half block's scan line; a look-alike for the arrow xterm lacks.
        {"ISO-8859-1", &XtermLines, "Caf\x82 \xFA", "Caf\xE9 \xB7", false},
        {"ISO-8859-1", &XtermLines, "\xC9\xCD\xCD\xBB", "\x1b(0lqqk\x1b(B", false},
        {"ISO-8859-1", &XtermLines, "\xDC\x10 \x18", "\x1b(0s\x1b(B> ^", false},
        {"ISO-8859-1", &Vt100Lines, "\xC4\xB3", "\x1b(B\x1b)0\x0eqx\x0f", false},
        // No line drawing at all: look-alikes only.
        {"ISO-8859-1", nullptr, "\xC9\xCD\xBA\xDB", "+=|#", false},
        // KOI8-R has the blocks and lines of its own, but no é: the letter without its accent.
        {"KOI8-R", &XtermLines, "\xDC\xDF\xC4\x82", "\x8C\x8B\x80" "e", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + " " + c.cp437);
        frontend::chooseGlyphSet(c.lines ? *c.lines : frontend::LineDrawingSet{}, c.codeset);
        EXPECT_EQ(glyphsOf(c.cp437), c.bytes);
        EXPECT_EQ(frontend::halfBlocksShown(), c.halves);
        // Never a control byte but those that switch the line drawing.
        for (int b = 0; b < 256; ++b) {
            const std::string bytes = glyphsOf(std::string(1, static_cast<char>(b)));
            for (char x : bytes)
                if (static_cast<uint8_t>(x) < 0x20 || x == 0x7F)
                    EXPECT_TRUE(c.lines && (bytes.find(c.lines->on) != std::string::npos)) << "byte " << b;
        }
    }
    frontend::chooseUtf8Glyphs();
}

// The Latin-1 locale, made without root into the build folder (localedef, from `locales`).
std::string latin1Locales() {
    const std::string missing = missingTool("localedef", "locales");
    if (!missing.empty()) return "";
    const std::string folder = std::string(BUILD_DIR) + "/terminal-e2e/locales";
    if (!std::filesystem::exists(folder + "/nl_NL.ISO-8859-1")) {
        std::filesystem::create_directories(folder);
        const std::string made = folder + "/made-" + std::to_string(getpid());
        // Made aside and moved into place, so that tests running at once never see half a locale.
        if (std::system(("localedef -i nl_NL -f ISO-8859-1 " + made + " >/dev/null 2>&1").c_str()) != 0) return "";
        std::error_code ignored;
        std::filesystem::rename(made, folder + "/nl_NL.ISO-8859-1", ignored);
        std::filesystem::remove_all(made, ignored);
    }
    return folder;
}

const char* const Latin1Menu =
    "MAIN\r\nTITLE=Caf\xC3\xA9 \xC3\xA0 la carte\r\nMENUTITLE=Hoofdmenu\r\nMENU_=\xC3\x89\xC3\xA9n keuze\r\n<TXT>Tekst\r\n"
    "MENU_=Stoppen\r\n<END>\r\nEND\r\n";

TEST(Latin1InTerminal, TheMenuSendsLatin1AndTheTerminalsLineDrawing) {
    const std::string locales = latin1Locales();
    ASSERT_FALSE(locales.empty()) << "the locale nl_NL.ISO-8859-1 could not be made (Debian package locales)";
    const MenuFolder folder("latin1", Latin1Menu);
    const std::string bytesFile = folder.path() + "/bytes", go = folder.path() + "/go";
    TmuxSession tmux(80, 25, "while [ ! -e " + TmuxSession::quote(go) + " ]; do sleep 0.05; done; " +
                                 folder.inTerminal("LOCPATH=" + TmuxSession::quote(locales) + " LC_ALL=nl_NL.ISO-8859-1 TERM=xterm"));
    tmux.tmux("pipe-pane -o -t t " + TmuxSession::quote("cat > " + TmuxSession::quote(bytesFile)));
    std::ofstream(go) << "";
    ASSERT_TRUE(tmux.waitForText("Verplaats cursor"));
    // tmux keeps the line-drawing set as such (its capture shows it between SO and SI): the title
    // box's top as scan line 1, the backdrop's half blocks as scan line 9.
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return s.find("\x0eoooooo") != std::string::npos && s.find("\x0essssss") != std::string::npos; }, true));
    tmux.sendKeys("Escape");
    ASSERT_TRUE(tmux.waitForText("Wilt u stoppen?"));
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitFor([&](const std::string&) { return readFile(bytesFile).find("Caf\xE9 \xE0 la carte") != std::string::npos; }));
    tmux.tmux("pipe-pane -t t");
    const std::string bytes = readFile(bytesFile);
    EXPECT_NE(bytes.find("\xC9\xE9n keuze"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b(0"), std::string::npos) << "the line-drawing set";
    for (const char* utf8 : {"\xC3\xA9", "\xE2\x96", "\xE2\x95", "\xE2\x94", "\xE2\x86"})
        EXPECT_EQ(bytes.find(utf8), std::string::npos) << "UTF-8 sent";
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        EXPECT_FALSE(b >= 0x80 && b < 0xA0) << "a C1 control byte " << int(b);
    }
}

// xterm in the Latin-1 locale under Xvfb; its screen printed (its print action, bound to a key
// that xdotool presses) to a file, as text with the line-drawing set between SO and SI.
TEST(Latin1InTerminal, XtermShowsTheLettersAndTheLines) {
    for (const auto& [tool, package] : {std::pair{"Xvfb", "xvfb"}, {"xdotool", "xdotool"}, {"xterm", "xterm"}})
        ASSERT_EQ(missingTool(tool, package), "");
    const std::string locales = latin1Locales();
    ASSERT_FALSE(locales.empty()) << "the locale nl_NL.ISO-8859-1 could not be made (Debian package locales)";
    const MenuFolder folder("latin1-xterm", Latin1Menu);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t xvfb = fork();
    if (xvfb == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    const std::string display = ":" + number;
    const std::string printed = folder.path() + "/printed";
    const std::string program = "cd " + TmuxSession::quote(folder.path()) +
                                " && env -u VPC_DISPLAY -u COLORTERM TERM=xterm ./pellidor; sleep 60";
    const std::string xterm = "DISPLAY=" + display + " LOCPATH=" + TmuxSession::quote(locales) +
                              " LC_ALL=nl_NL.ISO-8859-1 xterm -geometry 80x25 -xrm " +
                              TmuxSession::quote("XTerm*printerCommand: cat > " + printed) +
                              " -xrm 'XTerm*allowSendEvents: true' -xrm " +
                              TmuxSession::quote("XTerm*VT100.translations: #override Ctrl<Key>p: print()") + " -e sh -c " +
                              TmuxSession::quote(program) + " >/dev/null 2>&1 & echo $!";
    FILE* started = popen(xterm.c_str(), "r");
    ASSERT_NE(started, nullptr);
    int xtermPid = 0;
    ASSERT_EQ(std::fscanf(started, "%d", &xtermPid), 1);
    pclose(started);
    // Printed again until the menu is on it (the program may still be starting).
    std::string screen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::system(("DISPLAY=" + display + " sh -c 'w=$(xdotool search --class xterm | head -1); [ -n \"$w\" ] && xdotool key --window $w ctrl+p' >/dev/null 2>&1").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Without the escape sequences of its colours, one before each character.
        const std::string raw = readFile(printed);
        screen.clear();
        for (size_t at = 0; at < raw.size(); ++at) {
            if (raw[at] == '\x1b' && at + 1 < raw.size() && raw[at + 1] == '[') {
                at += 2;
                while (at < raw.size() && (raw[at] < 0x40 || raw[at] > 0x7E)) ++at;
            } else if (raw[at] == '\x1b') {
                at += 2;
            } else {
                screen += raw[at];
            }
        }
        if (screen.find("Verplaats cursor") != std::string::npos) break;
    }
    kill(xtermPid, SIGTERM);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    // xterm prints UTF-8; the letters came to it as Latin-1 bytes.
    EXPECT_NE(screen.find("Caf\xC3\xA9 \xC3\xA0 la carte"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\xC3\x89\xC3\xA9n keuze"), std::string::npos) << screen;
    // The title box's frame in the line-drawing set: scan line 1 along its top.
    EXPECT_NE(screen.find("\x0eooooo"), std::string::npos) << screen;
}

}  // namespace
