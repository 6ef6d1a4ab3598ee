// What the terminal's terminfo entry lists is what the programs use: a terminal without colours
// (vt100, xterm-mono) gets a legible picture in reverse video, an 8-colour one its first 8
// colours, and none of them a move or a colour sequence its entry does not list. The bytes are
// read as the program writes them (tmux's pipe-pane), the screen as tmux shows it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

struct EntryCase {
    const char* term;
    frontend::ColourDepth depth;
    bool moves;  // the entry lists hpa, indn, rin and civis
};

// The first sequence in `bytes` that the entry does not list, or "".
std::string unlisted(const std::string& bytes, const EntryCase& entry) {
    const frontend::ColourDepth depth = entry.depth;
    std::vector<std::pair<const char*, std::regex>> forbidden = {
        {"a 256-colour or direct colour", std::regex("\x1b\\[[0-9;]*[34]8;[25];")},
    };
    if (!entry.moves) {
        forbidden.push_back({"a move to a column (hpa)", std::regex("\x1b\\[[0-9]*G")});
        forbidden.push_back({"a scroll by rows (indn, rin)", std::regex("\x1b\\[[0-9]*[ST]")});
        forbidden.push_back({"the cursor hidden (civis)", std::regex("\x1b\\[\\?25l")});
    }
    if (depth == frontend::ColourDepth::Mono)
        forbidden.push_back({"a colour", std::regex("\x1b\\[([0-9;]*;)?(3[0-9]|4[0-9]|9[0-7]|10[0-7])[;m]")});
    else
        forbidden.push_back({"a bright colour", std::regex("\x1b\\[([0-9;]*;)?(9[0-7]|10[0-7])[;m]")});
    for (const auto& [what, pattern] : forbidden) {
        std::smatch match;
        if (std::regex_search(bytes, match, pattern)) {
            std::string shown;
            for (char c : match.str()) shown += c == '\x1b' ? std::string("ESC") : std::string(1, c);
            return std::string(what) + ": " + shown;
        }
    }
    return "";
}

// Whether a text on the screen shows in reverse video: 1 all of it, 0 none of it, -1 mixed or
// not found.
class TextLook {
public:
    TextLook(TmuxSession& tmux, int columns, int rows)
        : lines_(tmux.lines()), screen_(parseCapture(tmux.capture(true), columns, rows)) {}
    int reversed(const std::string& text) const {
        for (size_t row = 0; row < lines_.size() && row < screen_.size(); ++row) {
            const size_t at = lines_[row].find(text);
            if (at == std::string::npos) continue;
            size_t column = 0;  // characters, not bytes, before the text
            for (size_t i = 0; i < at; ++i) column += (static_cast<uint8_t>(lines_[row][i]) & 0xC0) != 0x80;
            int shown = 0;
            for (size_t i = 0; i < text.size(); ++i) shown += screen_[row][column + i].reverse;
            return shown == 0 ? 0 : shown == static_cast<int>(text.size()) ? 1 : -1;
        }
        return -1;
    }

private:
    std::vector<std::string> lines_;
    Grid screen_;
};

TEST(TerminfoInTerminal, OnlyWhatTheEntryListsIsSentAndThePictureStaysLegible) {
    const EntryCase cases[] = {
        {"vt100", frontend::ColourDepth::Mono, false},
        {"xterm-mono", frontend::ColourDepth::Mono, false},
        {"xterm", frontend::ColourDepth::Ansi8, true},
    };
    const MenuFolder folder("terminfo", demoMenu());
    const std::string dir = folder.path();
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.term);
        const std::string go = dir + "/go", bytesFile = dir + "/bytes-" + c.term;
        std::filesystem::remove(go);
        TmuxSession tmux(90, 30, "while [ ! -e " + TmuxSession::quote(go) + " ]; do sleep 0.05; done; " +
                                     folder.inTerminal(std::string("-u COLORTERM TERM=") + c.term) + "; echo EXIT=$?");
        tmux.tmux("pipe-pane -o -t t " + TmuxSession::quote("cat > " + TmuxSession::quote(bytesFile)));
        std::ofstream(go) << "";
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        // The colours the terminal keeps from screen to screen, followed through the same screens.
        frontend::ColourMemory kept;
        expectScreen(tmux, 90, 30, gridOfDump(headlessDump(dir, "sh -c " + TmuxSession::quote("cd " + dir + " && ./pellidor"), ""), c.depth, &kept));
        // The highlight moves; the quit dialog's chosen button.
        tmux.sendKeys("Down");
        expectScreen(tmux, 90, 30, gridOfDump(headlessDump(dir, "sh -c " + TmuxSession::quote("cd " + dir + " && ./pellidor"), "Down"), c.depth, &kept));
        if (c.depth == frontend::ColourDepth::Mono) {
            // The highlight is in reverse video, the entries around it not.
            const TextLook look(tmux, 90, 30);
            EXPECT_EQ(look.reversed("Programma's starten"), 1);
            EXPECT_EQ(look.reversed("Informatie over Pellidor"), 0);
            EXPECT_EQ(look.reversed("Inhoud van de menumap"), 0);
        }
        tmux.sendKeys("Escape");
        ASSERT_TRUE(tmux.waitForText("Wilt u stoppen?"));
        const Grid dialog = gridOfDump(headlessDump(dir, "sh -c " + TmuxSession::quote("cd " + dir + " && ./pellidor"), "Down,Esc"), c.depth, &kept);
        expectScreen(tmux, 90, 30, dialog);
        if (c.depth == frontend::ColourDepth::Mono) {
            // The chosen button is in reverse video, the other not.
            const TextLook look(tmux, 90, 30);
            EXPECT_EQ(look.reversed("[  Ja  ]"), 1);
            EXPECT_EQ(look.reversed("[  Nee ]"), 0);
        }
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("EXIT=0"));
        tmux.tmux("pipe-pane -t t");
        const std::string bytes = readFile(bytesFile);
        EXPECT_NE(bytes.find("Hoofdmenu"), std::string::npos) << "the program's bytes were read";
        EXPECT_EQ(unlisted(bytes, c), "");
    }
}

}  // namespace
