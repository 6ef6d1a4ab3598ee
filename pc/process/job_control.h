// A child program as a job, as a shell runs one: in a process group of its own, in the
// terminal's foreground while it runs (when this program is in the foreground itself), stopped
// together with this program, and ended together with it.
#pragma once
#include <signal.h>
#include <sys/types.h>

namespace pc {

struct StopRequests;

// The session's terminal, when this program's process group is its foreground; -1 otherwise (no
// terminal, or started in the background: the foreground is then not ours to lend).
int foregroundTerminal();

// The fork of a job. The signals that would end this program (or stop it) are held until the
// child's group is known, so that they reach the child too; `before` is the mask to put back then.
// The child's pid, 0 in the child; -1 with errno when there is none, the mask put back already.
pid_t forkJob(sigset_t& before);

// In the forked child, before it executes: its own process group, in the foreground of
// `terminal` (when not -1). Async-signal-safe.
void becomeJob(int terminal);
// In the parent, straight after the fork (either side may come first).
void adoptJob(pid_t child, int terminal);

// Waits until the job has ended; returns its wait status. A stop of the job (Ctrl-Z in it) stops
// this program too; when this program goes on, so does the job. A stop or break request to this
// program (the signal was passed on to the job) ends the job: it gets StopGraceMs to end, then
// SIGKILL.
int waitForJob(pid_t child, int terminal, const StopRequests& requests);
constexpr int StopGraceMs = 1000;

// Ends the job that was asked to end (a signal reached its group): it gets StopGraceMs, then
// SIGKILL. Returns its wait status. Async-signal-safe.
int endJob(pid_t child);

// A job still running when this program ends (a display switched the machine off meanwhile) is
// ended as a closed terminal ends it: SIGHUP, then SIGKILL after StopGraceMs.
void endRunningJob();

// After the job: the terminal's foreground back to this program's group; `terminal` is closed.
void takeBackTerminal(int terminal);

}  // namespace pc
