/*
 * Starts a program on its own pseudo-terminal with forkpty and keeps the master side non-blocking
 * in the parent. Every read goes through readSome, which appends to output_. readUntil,
 * readAtLeast, type and wait all drive it, so output is drained while they wait. wait and the
 * destructor finish through waitForEnd. Once the child is reaped, waited_ turns signal and later
 * waits into no-ops.
 */
#include "support/terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace support {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    // A zero result is how the loops below recognise that the time is up.
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

TerminalProcess::TerminalProcess(const TerminalRun& run) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(run.rows);
    size.ws_col = static_cast<unsigned short>(run.columns);
    std::vector<std::string> words = {run.program};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    // argv points into words, which stays alive in the child until execv.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ != 0) {
        // With the master non-blocking, read and write return EAGAIN instead of stalling.
        if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        return;
    }
    // Only the child reaches this line, because forkpty returned 0 there.
    unsetenv("VPC_DISPLAY");
    setenv("TERM", "xterm-256color", 1);
    for (const auto& [name, value] : run.environment) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    // A directory that cannot be entered exits with 126 and a failed execv with 127, so the two
    // failures can be told apart.
    if (!run.directory.empty() && chdir(run.directory.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
}

TerminalProcess::~TerminalProcess() {
    // A limit of 0 kills a still-running child at once and reaps it.
    if (pid_ > 0 && !waited_) waitForEnd(pid_, 0);
    closeTerminal();
}

bool TerminalProcess::readSome(int timeoutMs) {
    if (master_ < 0) return false;
    pollfd p{master_, POLLIN, 0};
    // A timeout or an interrupted poll counts as the terminal still being open, so only a failed
    // read reports it closed.
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) output_.append(buffer, static_cast<size_t>(n));
    // End of file (0) or an error such as EIO after the child side closes returns false.
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

bool TerminalProcess::readUntil(const std::string& text, int limitMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    while (output_.find(text) == std::string::npos) {
        const int left = millisecondsLeft(until);
        if (left == 0 || !readSome(left)) return false;
    }
    return true;
}

bool TerminalProcess::readAtLeast(size_t bytes, int limitMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    while (output_.size() < bytes) {
        const int left = millisecondsLeft(until);
        if (left == 0 || !readSome(left)) return false;
    }
    return true;
}

bool TerminalProcess::type(const std::string& bytes) {
    size_t sent = 0;
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (sent < bytes.size() && master_ >= 0 && Clock::now() < until) {
        const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) sent += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        // Output is drained while writing so that a child blocked on writing can go on to read the
        // rest of the typed bytes.
        if (sent < bytes.size()) readSome(5);
    }
    return sent == bytes.size();
}

void TerminalProcess::signal(int signo) const {
    if (pid_ > 0 && !waited_) kill(pid_, signo);
}

void TerminalProcess::closeTerminal() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

Ending TerminalProcess::wait(int limitMs) {
    if (pid_ <= 0 || waited_) return Ending{};
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    // The end descriptor lets poll wake on the child's exit. Without one, poll naps 5 ms at a
    // time.
    const int ended = endDescriptor(pid_);
    bool reading = master_ >= 0;
    Ending ending;
    while (!waitForEndFor(pid_, 0, ending)) {
        const int left = millisecondsLeft(until);
        if (left == 0) break;
        // poll ignores a negative descriptor, so output stops being watched once the terminal has
        // closed.
        pollfd p[2] = {{reading ? master_ : -1, POLLIN, 0}, {ended, POLLIN, 0}};
        // On a timeout or EINTR the loop goes back to waitForEndFor.
        if (poll(p, 2, ended >= 0 ? left : std::min(left, 5)) <= 0) continue;
        if (p[0].revents & POLLIN) reading = readSome(0);
        else if (p[0].revents & (POLLHUP | POLLERR)) reading = false;
    }
    if (ended >= 0) close(ended);
    // Past the deadline, waitForEnd with 0 kills and reaps the child, and the Ending keeps ended
    // false.
    if (!ending.ended) ending = waitForEnd(pid_, 0);
    waited_ = true;
    return ending;
}

}  // namespace support
