/*
 * Waits for child processes under a deadline and reads their processor time from /proc. waitForEnd
 * is built on waitForEndFor, which checks waitpid without blocking and then sleeps through
 * sleepUntilEndOr until the child ends or the deadline passes. That sleep uses an end descriptor
 * from endDescriptor where the kernel offers one, otherwise short naps. Neither wait function
 * blocks past its limit except for the final reap of a child that has just been killed.
 */
#include "support/process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace support {

namespace {

Ending endingOf(int status) {
    Ending ending;
    ending.ended = true;
    // A child killed by SIGKILL (signal 9) thus reports 137, and one that returned 3 reports 3.
    ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ending;
}

// Sleeps until the child ends or the time is up: on its end descriptor where the kernel has
// them, otherwise in short naps.
void sleepUntilEndOr(pid_t pid, std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    const int fd = endDescriptor(pid);
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        // The cast to milliseconds rounds down, so the extra millisecond keeps poll from waking
        // just before the deadline.
        poll(&p, 1, static_cast<int>(left.count()) + 1);
        close(fd);
        return;
    }
    // Naps of at most 5 ms mean a child's end is noticed within about 5 ms of it.
    std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
}

}  // namespace

double processorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The command name in parentheses may itself hold spaces or parentheses, so the fields are
    // counted from the last ')'; close + 2 skips ") ".
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 14 && fields >> field; ++i) {  // state ... cmajflt: fields 3 to 13
    }
    long user = 0, system = 0;
    // These two fields are utime and stime, counted in clock ticks.
    if (!(fields >> user >> system)) return -1;
    // For example, 180 + 70 ticks at 100 ticks a second gives 2.5 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool waitForProcessorTime(pid_t pid, double seconds, int limitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const double used = processorSeconds(pid);
        if (used >= seconds) return true;
        // A negative reading means the process is gone, so the wait gives up at once instead of
        // waiting out the limit.
        if (used < 0 || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int endDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    // The syscall returns -1 on failure, which callers treat like a missing end descriptor.
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

bool waitForEndFor(pid_t pid, int limitMs, Ending& ending) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) {
            ending = endingOf(status);
            return true;
        }
        // EINTR is simply retried, while ECHILD and other errors report an Ending whose ended is
        // false.
        if (got < 0 && errno != EINTR) {
            ending = Ending{};
            return true;  // not a child of ours (any more): nothing to wait for
        }
        // The deadline is checked after waitpid, so a limit of 0 still checks once.
        if (std::chrono::steady_clock::now() >= until) return false;
        sleepUntilEndOr(pid, until);
    }
}

Ending waitForEnd(pid_t pid, int limitMs) {
    Ending ending;
    if (waitForEndFor(pid, limitMs, ending)) return ending;
    kill(pid, SIGKILL);
    int status = 0;
    // A blocking reap follows the kill so that no zombie is left, and the default Ending reports
    // that the child had not ended.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return Ending{};
}

}  // namespace support
