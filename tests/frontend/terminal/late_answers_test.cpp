// A terminal on a slow link, played by this test on a pseudo-terminal: its answers come late, or
// when nobody asked any more. No answer is ever read as a key, none reaches a command, and nothing
// waits for one so long that a command's output goes unread. And a terminal that speaks the kitty
// keyboard protocol: what a command leaves set there is set back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "support/emulated_terminal.h"
#include "support/terminal_run.h"

namespace {

using support::TerminalProcess;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Reads until `text` comes out behind `from` (true), or the time is up.
bool readUntilAfter(TerminalProcess& run, const std::string& text, size_t from, int limitMs = 30000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (run.output().find(text, from) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !run.readAtLeast(run.output().size() + 1, static_cast<int>(left))) return false;
    }
    return true;
}

// The text of a row of the terminal, as far as it holds ASCII.
std::string rowText(const EmulatedTerminal& terminal, int row) {
    std::string text;
    for (int column = 0; column < terminal.columns(); ++column) {
        const uint8_t c = terminal.cellAt(column, row).character;
        text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
    }
    return text;
}

int rowHolding(const EmulatedTerminal& terminal, const std::string& text) {
    for (int row = 0; row < terminal.rows(); ++row)
        if (rowText(terminal, row).find(text) != std::string::npos) return row;
    return -1;
}

// A command asks the terminal questions itself and ends without waiting for the answers, which
// come late, while the key prompt after it shows. They are no key: the prompt stays, with the
// output above it, until Esc is typed (which ends the entry's actions: its text page never shows).
TEST(LateAnswers, AnAnswerThatComesLateIsNoKeyAndTheOutputStays) {
    const MenuFolder folder("late-answers",
                            "MAIN\r\nTITLE=Laat\r\nMENUTITLE=Menu\r\nMENU_=Vragen\r\n<DOS>sh ask.sh\r\n<TXT>NEXT PAGE\r\n"
                            "MENU_=Stoppen\r\n<END>\r\nEND\r\n");
    std::ofstream(folder.path() + "/ask.sh") << "printf 'OUTPUT OF THE COMMAND\\n'\n"
                                                "printf '\\033[6n\\033]11;?\\007\\033[c'\n";
    TerminalProcess run({.program = "./pellidor", .directory = folder.path(), .environment = {{"COLORTERM", "truecolor"}}});
    ASSERT_TRUE(run.readUntil(MenuHint));
    ASSERT_TRUE(run.type("\r"));
    ASSERT_TRUE(run.readUntil("Druk op een toets..."));
    // The prompt follows the command's output, which is still there.
    EmulatedTerminal terminal(80, 25);
    terminal.feed(run.output());
    const int output = rowHolding(terminal, "OUTPUT OF THE COMMAND");
    const int prompt = rowHolding(terminal, "Druk op een toets...");
    ASSERT_GE(output, 0) << run.output();
    EXPECT_EQ(prompt, output + 2);
    // Later than anything would wait for them: the answers to where the cursor is, to the
    // background colour and to the device attributes.
    pause(700);
    ASSERT_TRUE(run.type("\x1b[3;1R"));
    ASSERT_TRUE(run.type("\x1b]11;rgb:0000/0000/0000\x1b\\"));
    ASSERT_TRUE(run.type("\x1b[?62;22c"));
    const size_t before = run.output().size();
    pause(100);
    ASSERT_TRUE(run.type("\x1b"));
    ASSERT_TRUE(readUntilAfter(run, MenuHint, before));
    EXPECT_EQ(run.output().find("NEXT PAGE"), std::string::npos);
    ASSERT_TRUE(run.type("\x1b[B"));
    ASSERT_TRUE(run.type("\r"));
    EXPECT_EQ(run.wait().exitCode, 0);
}

// In a terminal wider than the picture the display asks whether it has side margins. Its answer
// comes late, after Enter has started a command: the command does not get it, the menu does, and
// the command reads what is typed for it.
TEST(LateAnswers, TheAnswerAboutSideMarginsNeverReachesACommand) {
    const MenuFolder folder("late-margins",
                            "MAIN\r\nTITLE=Laat\r\nMENUTITLE=Menu\r\nMENU_=Lezen\r\n<DOS>echo READY; read x; echo got=$x\r\n"
                            "MENU_=Stoppen\r\n<END>\r\nEND\r\n");
    TerminalProcess run({.program = "./pellidor", .directory = folder.path(), .environment = {{"COLORTERM", "truecolor"}},
                         .columns = 100, .rows = 30});
    ASSERT_TRUE(run.readUntil(MenuHint));
    ASSERT_NE(run.output().find("\x1b[?69$p"), std::string::npos);
    ASSERT_TRUE(run.type("\r"));
    pause(150);
    ASSERT_TRUE(run.type("\x1b[?69;2$y\x1b[?62;22c"));
    ASSERT_TRUE(run.readUntil("READY\r\n"));
    ASSERT_TRUE(run.type("typed\r"));
    ASSERT_TRUE(run.readUntil("got="));
    EXPECT_TRUE(run.readUntil("got=typed\r\n")) << run.output().substr(run.output().find("got="));
    ASSERT_TRUE(run.readUntil("Druk op een toets..."));
    const size_t before = run.output().size();
    ASSERT_TRUE(run.type("x"));
    ASSERT_TRUE(readUntilAfter(run, MenuHint, before));
    ASSERT_TRUE(run.type("\x1b[B"));
    ASSERT_TRUE(run.type("\r"));
    EXPECT_EQ(run.wait().exitCode, 0);
}

// What a terminal with the kitty keyboard protocol and xterm's modifyOtherKeys keeps, followed
// through the bytes it is sent: the protocol's stack of flags (pushed, popped, set), the level of
// modifyOtherKeys, and whether its default colours were changed.
struct KeyboardState {
    std::vector<int> pushed;
    int ownFlags = 0;
    int modifyOtherKeys = 0;
    bool coloursChanged = false;

    int flags() const { return pushed.empty() ? ownFlags : pushed.back(); }
    void follow(const std::string& bytes) {
        for (size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at + 1)) {
            if (bytes.compare(at, 4, "\x1b]10") == 0 || bytes.compare(at, 4, "\x1b]11") == 0 ||
                bytes.compare(at, 4, "\x1b]12") == 0) {
                if (at + 4 < bytes.size()) coloursChanged = bytes[at + 4] == ';' ? true : bytes[at + 4] == '0' ? false : coloursChanged;
                continue;
            }
            if (bytes.compare(at, 2, "\x1b[") != 0) continue;
            size_t end = at + 2;
            const char marker = end < bytes.size() && std::string("<=>?").find(bytes[end]) != std::string::npos ? bytes[end++] : 0;
            std::vector<int> values{-1};
            for (; end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'); ++end) {
                if (bytes[end] == ';') values.push_back(-1);
                else values.back() = (values.back() < 0 ? 0 : values.back() * 10) + (bytes[end] - '0');
            }
            if (end >= bytes.size()) break;
            const char final = bytes[end];
            if (final == 'u' && marker == '>') pushed.push_back(std::max(values[0], 0));
            if (final == 'u' && marker == '<') {
                const size_t count = static_cast<size_t>(std::max(values[0], 1));
                if (count >= pushed.size()) ownFlags = 0;
                pushed.resize(pushed.size() - std::min(count, pushed.size()));
            }
            if (final == 'u' && marker == '=') {
                int& current = pushed.empty() ? ownFlags : pushed.back();
                const int set = std::max(values[0], 0);
                const int mode = values.size() > 1 && values[1] > 0 ? values[1] : 1;
                current = mode == 1 ? set : mode == 2 ? (current | set) : (current & ~set);
            }
            if (final == 'm' && marker == '>' && values[0] == 4) modifyOtherKeys = values.size() > 1 ? std::max(values[1], 0) : 0;
        }
    }
};

TEST(KittyKeyboard, WhatACommandLeftSetIsSetBackAndItsKeysAreReadAllTheSame) {
    const MenuFolder folder("kitty",
                            "MAIN\r\nTITLE=Kitty\r\nMENUTITLE=Menu\r\nMENU_=Achterlaten\r\n<CMD>sh leave.sh\r\n"
                            "MENU_=Stoppen\r\n<END>\r\nEND\r\n");
    std::ofstream(folder.path() + "/leave.sh")
        << "printf '\\033[=5;1u\\033[>1u\\033[>3u\\033[>4;2m\\033]11;rgb:00/00/ff\\033\\\\'\n"
           "echo LEFT SET\nwhile [ ! -e go ]; do sleep 0.05; done\n";
    TerminalProcess run({.program = "./pellidor", .directory = folder.path(), .environment = {{"COLORTERM", "truecolor"}}});
    ASSERT_TRUE(run.readUntil(MenuHint));
    ASSERT_TRUE(run.type("\r"));
    ASSERT_TRUE(run.readUntil("LEFT SET"));
    KeyboardState left;
    left.follow(run.output());
    EXPECT_EQ(left.flags(), 3);
    EXPECT_EQ(left.modifyOtherKeys, 2);
    EXPECT_TRUE(left.coloursChanged);
    const size_t before = run.output().size();
    std::ofstream(folder.path() + "/go") << "";
    ASSERT_TRUE(readUntilAfter(run, MenuHint, before));
    KeyboardState back;
    back.follow(run.output());
    EXPECT_EQ(back.flags(), 0);
    EXPECT_TRUE(back.pushed.empty());
    EXPECT_EQ(back.modifyOtherKeys, 0);
    EXPECT_FALSE(back.coloursChanged);
    // Esc and Enter as a terminal that kept the protocol on sends them: the quit question, yes.
    ASSERT_TRUE(run.type("\x1b[27u"));
    ASSERT_TRUE(run.readUntil("Wilt u stoppen?"));
    ASSERT_TRUE(run.type("\x1b[13u"));
    EXPECT_EQ(run.wait().exitCode, 0);
}

}  // namespace
