// The blank screen a video mode set leaves: the menu program, which draws at once, never sends it
// (read from a real pseudo-terminal); a program that shows it for a while has it shown, centred
// in a larger terminal as any picture (in tmux).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"

namespace {

// Reads what the program writes until `text` has come (true) or `limitMs` passed (false).
bool readUntil(int fd, std::string& bytes, const std::string& text, int limitMs = 15000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (bytes.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

TEST(MenuInPseudoTerminal, TheFirstPictureSentIsTheDesktopNotTheBlankScreenOfTheModeSet) {
    const std::string dir = scratchDirectory("mode-set-output");
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/pellidor/pellidor", dir + "/pellidor");
    std::ofstream(dir + "/PELLIDOR.DAT", std::ios::binary) << readFile(std::string(SOURCE_DIR) + "/examples/demo/PELLIDOR.DAT");
    winsize size{25, 80, 0, 0};
    int fd = -1;
    const pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        unsetenv("VPC_DISPLAY");
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        execl("./pellidor", "pellidor", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string bytes;
    const bool shown = readUntil(fd, bytes, "Verplaats cursor");
    EXPECT_TRUE(shown) << bytes.size() << " bytes";
    // After the screen is cleared, the desktop's backdrop comes before any run of blank cells.
    const size_t clear = bytes.find("\x1b[2J");
    ASSERT_NE(clear, std::string::npos);
    const size_t backdrop = bytes.find("\u2584", clear);
    ASSERT_NE(backdrop, std::string::npos);
    EXPECT_EQ(bytes.substr(clear, backdrop - clear).find("        "), std::string::npos)
        << "blank cells were written before the desktop";
    // Esc, then yes: the program ends by itself.
    ASSERT_EQ(write(fd, "\x1b", 1), 1);
    EXPECT_TRUE(readUntil(fd, bytes, "Wilt u stoppen?"));
    ASSERT_EQ(write(fd, "\r", 1), 1);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < until) {
        std::string rest;
        readUntil(fd, rest, "\x01never", 50);
    }
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end";
    }
    close(fd);
}

TEST(ProbeInTerminal, ABlankScreenShownForFramesAfterTheModeSetIsShownCentred) {
    for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{100, 30}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        TmuxSession tmux(columns, rows, "env -u VPC_DISPLAY COLORTERM=truecolor " + probePath() + " --blank");
        // Blank cells on the VGA's black, the cursor's cell too.
        const Grid blank(25, std::vector<GridCell>(80, GridCell{U' ', "", "2;0;0;0", false}));
        expectScreen(tmux, columns, rows, blank);
        tmux.sendKeys("Enter");
    }
}

}  // namespace
