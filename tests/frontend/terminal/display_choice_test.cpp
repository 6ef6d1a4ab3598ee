// Which display a program takes when VPC_DISPLAY does not say: the session's terminal, also with
// standard output redirected; a clear one-line refusal when there is no terminal and no X display,
// or when the terminal cannot move its cursor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"

namespace {

std::string viewerPath() { return std::string(BUILD_DIR) + "/programs/txtview/txtview"; }

std::string textFolder(const std::string& name) {
    const std::string dir = scratchDirectory(name);
    std::ofstream(dir + "/LEESMIJ.TXT", std::ios::binary) << "Eerste regel\r\nTweede regel\r\n";
    return dir;
}

// `txtview FILE | cat` and `txtview FILE > out`: the screen is the terminal all the same, keys
// come from it, and nothing goes to standard output.
TEST(DisplayChoice, RedirectedOutputStillShowsOnTheTerminal) {
    for (const char* redirect : {"| cat", "> out"}) {
        SCOPED_TRACE(redirect);
        const std::string dir = textFolder(std::string("redirect-") + (redirect[0] == '|' ? "pipe" : "file"));
        TmuxSession tmux(80, 25,
                         "cd " + TmuxSession::quote(dir) + " && env -u VPC_DISPLAY " + viewerPath() +
                             " LEESMIJ.TXT " + redirect + "; echo EXIT=$?");
        ASSERT_TRUE(tmux.waitForText("Tweede regel"));
        tmux.sendKeys("Escape");
        ASSERT_TRUE(tmux.waitForText("EXIT=0"));
        if (redirect[0] == '>') EXPECT_EQ(readFile(dir + "/out"), "");
    }
}

// No display to be had: one line on standard error, a non-zero exit, nothing else.
TEST(DisplayChoice, NoUsableDisplayIsRefusedWithOneLine) {
    struct Case {
        const char* name;
        const char* command;  // run from a shell in the folder; standard error to `err`
        const char* says;
    };
    const Case cases[] = {
        {"no terminal, no X display", "setsid -w env -u VPC_DISPLAY -u DISPLAY ./txtview LEESMIJ.TXT </dev/null >/dev/null",
         "no display"},
        {"TERM=dumb", "env -u VPC_DISPLAY TERM=dumb ./txtview LEESMIJ.TXT", "TERM=dumb"},
        {"an unknown terminal", "env -u VPC_DISPLAY TERM=no-such-terminal ./txtview LEESMIJ.TXT", "TERM=no-such-terminal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = textFolder(std::string("refused-") + std::to_string(&c - cases));
        std::filesystem::create_symlink(viewerPath(), dir + "/txtview");
        // In a terminal of its own, so that the terminal cases have one.
        TmuxSession tmux(80, 25,
                         "cd " + TmuxSession::quote(dir) + " && " + c.command + " 2>err; echo EXIT=$? > status");
        ASSERT_TRUE(tmux.waitFor([&](const std::string&) { return !readFile(dir + "/status").empty(); }));
        EXPECT_NE(readFile(dir + "/status"), "EXIT=0\n");
        const std::string error = readFile(dir + "/err");
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        ASSERT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
    }
}

}  // namespace
