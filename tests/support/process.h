// A child process of a test or a benchmark, waited for with a time limit: a program that hangs
// is killed when the limit has passed, so that no wait lasts for ever.
#pragma once
#include <sys/types.h>

namespace support {

struct Ending {
    bool ended = false;  // false: still running when the limit passed (it is then killed)
    int exitCode = -1;   // the exit status, or 128 + the signal that ended it
};

// Waits for `pid` to end, at most `limitMs` milliseconds; without an end it is killed (SIGKILL)
// and reaped. The wait wakes the moment the child ends.
Ending waitForEnd(pid_t pid, int limitMs);

// The same without killing: false (and the child left running) when it is still there.
bool waitForEndFor(pid_t pid, int limitMs, Ending& ending);

// The processor time (user and system) the process has used, in seconds; -1 when it is gone.
double processorSeconds(pid_t pid);

// Waits until the process has used `seconds` of processor time (true), has ended or `limitMs`
// passed (false). A program that keeps the processor busy in a loop it reaches after a short
// start (a headless display running its frames) is known to be there by this, however busy the
// machine is.
bool waitForProcessorTime(pid_t pid, double seconds, int limitMs);

// A file descriptor that becomes readable when the process ends (pidfd_open), -1 where the kernel
// has none.
int endDescriptor(pid_t pid);

}  // namespace support
