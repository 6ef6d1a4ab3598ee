// A terminal that goes away under a running program (its window closed): the program ends at
// once, through its exit hooks, and leaves nothing running.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

// Starts the program on a fresh 80x25 terminal, waits for its first output, closes the terminal;
// returns the wait status, or -1 when the program is still running two seconds later.
int closeTerminalUnder(const badinput::Directory& dir, std::vector<std::string> words) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        setenv("VPC_DISPLAY", "terminal", 1);
        setenv("TERM", "xterm-256color", 1);
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return -2;
    pollfd ready{master, POLLIN, 0};
    char buffer[65536];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    size_t got = 0;
    while (got < 1000 && std::chrono::steady_clock::now() < until && poll(&ready, 1, 100) >= 0)
        if (ready.revents & POLLIN) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
    close(master);
    for (int i = 0; i < 40; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

TEST(ClosedTerminal, BothProgramsEndWhenTheirTerminalGoesAway) {
    badinput::Directory dir;
    dir.link("pellidor");
    dir.link("txtview");
    dir.write("PELLIDOR.DAT", "MAIN\r\nTITLE=Titel\r\nMENUTITLE=Menu\r\nMENU_=Eerste\r\nEND\r\n");
    dir.write("LEESMIJ.TXT", "Regel\r\n");
    for (const char* program : {"pellidor", "txtview"}) {
        const int status = closeTerminalUnder(dir, {dir.path() + "/" + program});
        ASSERT_NE(status, -1) << program << " still runs without its terminal";
        ASSERT_TRUE(WIFSIGNALED(status)) << program;
        EXPECT_EQ(WTERMSIG(status), SIGHUP) << program << ": ended by the hang-up";
    }
}

}  // namespace
