// Every host signal that can reach a program on the virtual PC, handled in one place:
// - SIGINT is a break (Ctrl-C), SIGTERM and SIGHUP a stop request: the program ends through its
//   exit hooks at its next wait, port access or file read, and then by the same signal;
// - every other signal whose default ends the process gives the host's display back at once and
//   ends the process by that signal;
// - SIGTSTP suspends the process as a job, SIGWINCH tells the display its new size;
// - while a child program runs in its own process group, a signal that ends this program is
//   passed on to that group.
// A signal that the process inherited as ignored stays ignored.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <csignal>

namespace pc {

class HostSignals;
class ProgramEnd;

// The signal module's state: what the process inherited and which signals it took, the host its
// handlers tell, and the process group of the child program that runs now.
class Signals {
public:
    static constexpr int MostSignals = 65;

    explicit Signals(ProgramEnd& end) : programEnd(end) {}
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    // Power-on: the host that the handlers tell, no child running; from now on the handlers reach
    // this unit. The handlers themselves, once taken (installSignalHandlers), stay the process's
    // over a later power-on, and so does what the process inherited.
    void power(HostSignals& host);

    // The state, as signals.cpp keeps it.
    ProgramEnd& programEnd;
    HostSignals* host = nullptr;
    // The disposition each signal had when the process started: ignored or default; and whether
    // it is handled here.
    bool inheritedIgnored[MostSignals] = {};
    bool handled[MostSignals] = {};
    // The process group of the child program that runs now; 0 when none runs.
    volatile std::sig_atomic_t child = 0;
};

// Once, after the machine's power-on (which gives the handlers its host).
void installSignalHandlers();

// Ends the process as `signo` does by default (the parent sees the same wait status): the host
// gives back what it lent, then the signal is raised with its default disposition.
// Async-signal-safe.
[[noreturn]] void endBySignal(int signo);

// Stops the process as a job is stopped (SIGTSTP): the host gives back what it lent first, and
// takes it again when the process goes on. With `wholeGroup` (Ctrl-Z typed, as the terminal
// itself would send it) the stop goes to the whole process group, so that a shell that started
// this program as its own child stops with it and its parent sees the job stop. Returns after
// SIGCONT, or at once when nothing could ever continue the process (its process group is
// orphaned and the stop does not happen). Async-signal-safe.
void suspendProcess(bool wholeGroup = false);

// The process group of the child program that runs now; 0 when none runs.
void setChildGroup(pid_t group);
pid_t childGroup();

// In a freshly forked child, before it executes a program: every signal handled here back to the
// disposition the process inherited, and no signal blocked. Async-signal-safe.
void giveChildInheritedSignals();

// Holds one signal back for the life of the object (it stays pending until then), e.g. SIGTTOU
// around a terminal change made from the background, which it would otherwise stop. Async-signal-
// safe.
class HeldSignal {
public:
    explicit HeldSignal(int signo);
    ~HeldSignal();
    HeldSignal(const HeldSignal&) = delete;
    HeldSignal& operator=(const HeldSignal&) = delete;

private:
    sigset_t before_;
};

}  // namespace pc
