#include "pc/process/signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pc/host/host.h"
#include "pc/process/job_control.h"
#include "pc/process/program_end.h"

namespace pc {

namespace {

// A handler gets nothing but the signal's number: the handlers reach the signal module of the
// machine through this one pointer, set when the machine powers on (Signals::power). The handlers
// are taken only after that (installSignalHandlers); the calls that may come before it (a job's
// group, the end by a signal) find no machine on and have nothing to tell.
Signals* poweredOn = nullptr;

// The signals whose default ends the process (with or without a core) and that can be caught.
// SIGINT, SIGTERM and SIGHUP are stop requests; the rest end the process at once.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
                                 SIGSTKFLT,
#endif
                                 SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
                                 SIGPWR,
#endif
                                 SIGSYS};
bool isStopRequest(int signo) { return signo == SIGINT || signo == SIGTERM || signo == SIGHUP; }

void onStopRequest(int signo) {
    const int saved = errno;
    Signals& signals = *poweredOn;
    signals.host->stopSignalled(signo);
    // The child's group has the terminal's keys; a signal from outside is passed on to it, and the
    // program ends once the child has (see the child's wait).
    if (const pid_t group = signals.child; group > 0) kill(-group, signo);
    if (signo == SIGINT) signals.programEnd.requestBreak(128 + signo, signo);
    else signals.programEnd.requestStop(128 + signo, signo);
    errno = saved;
}

void onEndingSignal(int signo) {
    // The child program loses its parent as it would lose its terminal, and is not left behind.
    if (const pid_t group = poweredOn->child; group > 0) {
        kill(-group, SIGHUP);
        endJob(group);
    }
    endBySignal(signo);
}

void onSuspend(int) {
    // While a child runs, the stop is the job's: the child stops first, and the wait for it stops
    // this program in turn (see job_control.h).
    if (const pid_t group = poweredOn->child; group > 0) {
        const int saved = errno;
        kill(-group, SIGTSTP);
        errno = saved;
        return;
    }
    suspendProcess();
}

void onResize(int) {
    const int saved = errno;
    poweredOn->host->resized();
    errno = saved;
}

void setHandler(int signo, void (*handler)(int), int flags, struct sigaction* before = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    // One ending at a time: nothing else runs on top of giving the display back.
    if (handler == onEndingSignal) sigfillset(&action.sa_mask);
    sigaction(signo, &action, before);
}

void setDefault(int signo) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, nullptr);
}

void unblock(int signo) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Takes the signal unless it was inherited as ignored (a program started with nohup keeps
// ignoring SIGHUP). The handler goes in with the one call that tells what was there before, and
// an ignored signal is ignored again at once; the caller holds all signals meanwhile, so none is
// taken by the handler in between (one that came is let go by the ignoring).
void take(int signo, void (*handler)(int), int flags) {
    if (signo <= 0 || signo >= Signals::MostSignals) return;
    struct sigaction before {};
    setHandler(signo, handler, flags, &before);
    Signals& signals = *poweredOn;
    signals.inheritedIgnored[signo] = !(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN;
    if (signals.inheritedIgnored[signo] && signo != SIGWINCH) {
        sigaction(signo, &before, nullptr);
        return;
    }
    signals.handled[signo] = true;
}

}  // namespace

void Signals::power(HostSignals& hostSignals) {
    host = &hostSignals;
    child = 0;
    poweredOn = this;
}

void installSignalHandlers() {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    // A stop request interrupts a blocking call (the wait for a child, a read), so that it is seen
    // at once; the others restart what they interrupt.
    for (int signo : EndingSignals) take(signo, isStopRequest(signo) ? onStopRequest : onEndingSignal, 0);
    for (int signo = SIGRTMIN; signo <= SIGRTMAX && signo < Signals::MostSignals; ++signo) take(signo, onEndingSignal, 0);
    take(SIGTSTP, onSuspend, SA_RESTART);
    take(SIGWINCH, onResize, SA_RESTART);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void endBySignal(int signo) {
    if (poweredOn) poweredOn->host->emergencyRestore();
    setDefault(signo);
    raise(signo);
    unblock(signo);
    // A signal whose default is to end the process has done so by now.
    _exit(128 + signo);
}

void suspendProcess(bool wholeGroup) {
    const int saved = errno;
    if (poweredOn) poweredOn->host->suspending();
    sigset_t tstp, before;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_BLOCK, &tstp, &before);
    setDefault(SIGTSTP);
    if (wholeGroup) kill(0, SIGTSTP);
    else raise(SIGTSTP);
    // The stop happens here, as soon as the signal is let through.
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    // Going on after SIGCONT.
    setHandler(SIGTSTP, onSuspend, SA_RESTART);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (poweredOn) poweredOn->host->continued();
    errno = saved;
}

HeldSignal::HeldSignal(int signo) {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, signo);
    sigprocmask(SIG_BLOCK, &held, &before_);
}

HeldSignal::~HeldSignal() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

void setChildGroup(pid_t group) {
    if (poweredOn) poweredOn->child = group;
}
pid_t childGroup() { return poweredOn ? poweredOn->child : 0; }

void giveChildInheritedSignals() {
    for (int signo = 1; poweredOn && signo < Signals::MostSignals; ++signo) {
        if (!poweredOn->handled[signo]) continue;
        struct sigaction action {};
        action.sa_handler = poweredOn->inheritedIgnored[signo] ? SIG_IGN : SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signo, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace pc
