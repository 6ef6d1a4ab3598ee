// A program in a terminal of its own: a private tmux server with one session of a given size,
// keys sent with send-keys, the screen read with capture-pane (with -e: colours too). Everything
// waits by polling the screen with a time limit, so a loaded machine only makes a test slower.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/required_tool.h"

class TmuxSession {
public:
    // Starts `command` (a shell command line) in a terminal of columns x rows.
    TmuxSession(int columns, int rows, const std::string& command) {
        // Without tmux every screen would only time out: the test fails here, saying what is missing.
        if (const std::string missing = missingTool("tmux", "tmux"); !missing.empty()) throw std::runtime_error(missing);
        static int counter = 0;
        socket_ = "vpc-terminal-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        // No status line from the start; the pane's shell waits after the command so that its last
        // screen stays as it was (tmux's own remain-on-exit would scroll it for its message), and
        // only as long as this test lives: a test killed before its end leaves no server behind.
        tmux("start-server \\; set-option -g status off \\; new-session -d -x " + std::to_string(columns) + " -y " +
             std::to_string(rows) + " -s t " +
             quote(command + "; exec tail -f /dev/null --pid=" + std::to_string(getpid())));
    }
    ~TmuxSession() { tmux("kill-server"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The screen as text lines; with `escapes`, with the SGR sequences of its colours.
    std::string capture(bool escapes = false) { return tmux(std::string("capture-pane -p -N ") + (escapes ? "-e " : "") + "-t t"); }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        std::string text = capture();
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }
    // Key names as tmux knows them (Up, F1, BTab, C-c, ...).
    void sendKeys(const std::string& keys) { tmux("send-keys -t t " + keys); }
    // Bytes typed as they are.
    void sendText(const std::string& text) { tmux("send-keys -t t -l " + quote(text)); }
    void resize(int columns, int rows) {
        tmux("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }
    std::string paneValue(const std::string& format) {
        std::string v = tmux("display-message -p -t t " + quote(format));
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }

    // Polls the screen until `ready` holds for it; false (with the last screen in the failure
    // message) after the time limit.
    bool waitFor(const std::function<bool(const std::string&)>& ready, bool escapes = false, int limitMs = 15000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        std::string screen;
        for (;;) {
            screen = capture(escapes);
            if (ready(screen)) return true;
            if (std::chrono::steady_clock::now() > until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the screen did not become as expected:\n" << screen;
        return false;
    }
    bool waitForText(const std::string& text, int limitMs = 15000) {
        return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, false, limitMs);
    }

    // Waits until the program in the pane has its terminal in raw mode (no signal keys), so that a
    // Ctrl-C typed from then on reaches it as a key and not as SIGINT to the pane's shell as well.
    bool waitForRawMode(int limitMs = 15000) {
        const std::string tty = paneValue("#{pane_tty}");
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
            termios modes{};
            const bool raw = fd >= 0 && tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ISIG) == 0;
            if (fd >= 0) close(fd);
            if (raw) return true;
            if (std::chrono::steady_clock::now() > until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the terminal " << tty << " was not put in raw mode";
        return false;
    }

    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) {
            if (c == '\'') q += "'\\''";
            else q += c;
        }
        return q + "'";
    }

    std::string tmux(const std::string& arguments) {
        const std::string line = "tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>&1";
        std::string out;
        if (FILE* p = popen(line.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
            pclose(p);
        }
        return out;
    }

private:
    std::string socket_;
};
