// Shared pieces of the end-to-end tests: paths, a scratch directory, headless runs for reference
// screens, and comparing a terminal's screen with one.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "screen_grid.h"
#include "support/headless_run.h"
#include "tmux_session.h"

inline std::string probePath() { return std::string(BUILD_DIR) + "/tests/frontend/terminal/terminal_probe"; }

// A fresh directory for one test's files.
inline std::string scratchDirectory(const std::string& name) {
    const std::string dir = std::string(BUILD_DIR) + "/terminal-e2e/" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command line headless with a key script and returns the path of its screen dump.
inline std::string headlessDump(const std::string& dir, const std::string& commandLine, const std::string& keys) {
    const std::string dump = dir + "/reference.dump";
    const support::RunOutcome ran = support::runHeadless(
        {.program = "/bin/sh", .arguments = {"-c", commandLine}, .environment = {{"VPC_KEYS", keys}, {"VPC_DUMP", dump}}});
    EXPECT_FALSE(ran.timedOut) << commandLine << " did not end";
    return dump;
}

// A directory holding a link named pellidor to the built program and the menu file beside it.
class MenuFolder {
public:
    MenuFolder(const std::string& name, const std::string& menu) : path_(scratchDirectory(name)) {
        std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/pellidor/pellidor", path_ + "/pellidor");
        std::ofstream(path_ + "/PELLIDOR.DAT", std::ios::binary) << menu;
    }
    const std::string& path() const { return path_; }
    std::string program() const { return path_ + "/pellidor"; }
    // The command line for tmux: in the folder, in the terminal display (the default on a terminal).
    // With `replacingShell`, the program takes the shell's process (and its pid).
    std::string inTerminal(const std::string& environment = "COLORTERM=truecolor", bool replacingShell = false) const {
        return "cd " + TmuxSession::quote(path_) + " && " + (replacingShell ? "exec " : "") + "env -u VPC_DISPLAY " +
               environment + " ./pellidor";
    }
    Grid reference(const std::string& keys) const {
        return gridOfDump(headlessDump(path_, "sh -c " + TmuxSession::quote("cd " + path_ + " && ./pellidor"), keys),
                          frontend::ColourDepth::Direct);
    }

private:
    std::string path_;
};

inline std::string demoMenu() { return readFile(std::string(SOURCE_DIR) + "/examples/demo/PELLIDOR.DAT"); }

inline const char* const MenuHint = "Verplaats cursor met";

// True when the terminal's screen looks like `expected` (25 rows, or 24 of them in a terminal of
// 24 rows) with its top-left cell at (left, top) and nothing but default blanks around it; otherwise `difference` says where it does not.
inline bool showsCentred(const Grid& screen, const Grid& expected, int left, int top, std::string& difference) {
    for (size_t r = 0; r < screen.size(); ++r)
        for (size_t c = 0; c < screen[r].size(); ++c) {
            const int pr = static_cast<int>(r) - top, pc = static_cast<int>(c) - left;
            const bool inside = pr >= 0 && pr < static_cast<int>(expected.size()) && pc >= 0 && pc < 80;
            const GridCell want = inside ? expected[static_cast<size_t>(pr)][static_cast<size_t>(pc)] : GridCell{};
            if (!sameLook(screen[r][c], want)) {
                difference = "cell column " + std::to_string(c + 1) + ", row " + std::to_string(r + 1) + ": " +
                             describe(screen[r][c]) + ", expected " + describe(want);
                return false;
            }
        }
    return true;
}

// Waits until the terminal shows `expected` centred; fails with the first difference otherwise.
inline void expectScreen(TmuxSession& tmux, int columns, int rows, const Grid& expected) {
    std::string difference;
    const int left = (columns - 80) / 2, top = (rows - 25) / 2;
    const bool same = tmux.waitFor(
        [&](const std::string& capture) {
            return showsCentred(parseCapture(capture, columns, rows), expected, left, top, difference);
        },
        true);
    EXPECT_TRUE(same) << difference;
}
