#include "pc/process/job_control.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <initializer_list>

#include "pc/process/signals.h"
#include "pc/process/stop_requests.h"

namespace pc {

pid_t forkJob(sigset_t& before) {
    sigset_t held;
    sigemptyset(&held);
    for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGTTOU}) sigaddset(&held, signo);
    sigprocmask(SIG_BLOCK, &held, &before);
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        sigprocmask(SIG_SETMASK, &before, nullptr);
        errno = error;
    }
    return child;
}

namespace {

// tcsetpgrp from a process group that is not (or no longer) in the foreground raises SIGTTOU;
// held back meanwhile, the change is allowed.
void setForeground(int terminal, pid_t group) {
    if (terminal < 0) return;
    const HeldSignal hold(SIGTTOU);
    tcsetpgrp(terminal, group);
}

void sleepMilliseconds(int ms) {
    timespec ts{0, static_cast<long>(ms) * 1'000'000};
    nanosleep(&ts, nullptr);
}

}  // namespace

int endJob(pid_t child) {
    kill(-child, SIGCONT);
    int status = 0;
    for (int waited = 0; waited < StopGraceMs; waited += 10) {
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got == child || (got < 0 && errno != EINTR)) return status;
        sleepMilliseconds(10);
    }
    kill(-child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

int foregroundTerminal() {
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return -1;
    if (tcgetpgrp(terminal) != getpgrp()) {
        close(terminal);
        return -1;
    }
    return terminal;
}

void becomeJob(int terminal) {
    setpgid(0, 0);
    setForeground(terminal, getpid());
}

void adoptJob(pid_t child, int terminal) {
    setpgid(child, child);
    setForeground(terminal, child);
    setChildGroup(child);
}

namespace {

// The child's news (it ended or stopped) only has to end a sigsuspend; the wait itself asks.
void noteChildNews(int) {}

}  // namespace

int waitForJob(pid_t child, int terminal, const StopRequests& requests) {
    // The stop requests and the child's news are held while the wait looks, and let through only
    // inside sigsuspend: one that comes between the look and the sleep is not lost (a signal whose
    // handler ran just before a blocking waitpid would leave it waiting on a child that ignores it).
    sigset_t held, before;
    sigemptyset(&held);
    for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&held, signo);
    sigprocmask(SIG_BLOCK, &held, &before);
    sigset_t open = before;
    for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigdelset(&open, signo);
    struct sigaction news {}, previous {};
    news.sa_handler = noteChildNews;
    news.sa_flags = SA_RESTART;
    sigemptyset(&news.sa_mask);
    sigaction(SIGCHLD, &news, &previous);
    int status = 0;
    for (;;) {
        const pid_t got = waitpid(child, &status, WUNTRACED | WNOHANG);
        if (got == child && WIFSTOPPED(status)) {
            // Ctrl-Z in the job: this program stops with it, as the one job the shell knows (with
            // its whole process group, as a Ctrl-Z typed to it would: a make or a script that
            // started it stops too, so that the shell sees its job stop), and lends the terminal
            // to the job again when it goes on.
            setForeground(terminal, getpgrp());
            suspendProcess(true);
            setForeground(terminal, child);
            kill(-child, SIGCONT);
            continue;
        }
        if (got == child) break;
        if (got < 0 && errno != EINTR) break;
        if (requests.pending()) {
            status = endJob(child);
            break;
        }
        if (got == 0) sigsuspend(&open);
    }
    sigaction(SIGCHLD, &previous, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    setChildGroup(0);
    return status;
}

void endRunningJob() {
    const pid_t group = childGroup();
    if (group <= 0) return;
    kill(-group, SIGHUP);
    endJob(group);
    setChildGroup(0);
}

void takeBackTerminal(int terminal) {
    if (terminal < 0) return;
    setForeground(terminal, getpgrp());
    close(terminal);
}

}  // namespace pc
