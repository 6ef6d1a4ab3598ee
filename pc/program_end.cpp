/*
 * Ends the emulated program and routes host signals to the machine. endProgram runs the exit hook
 * chain once, lets the host see the exit code and exits. Stop signals only record a request, which
 * actOnStopRequest later turns into endProgram, while crash signals restore the host before the
 * process dies.
 */
#include "pc/program_end.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "pc/machine.h"
#include "platform/console.h"
#include "platform/ctrl_break.h"
#include "platform/dos.h"

namespace pc {

namespace {

// The run time's own exit hook: the last link of the chain.
void runTimeExitHook() { consoleFlush(); }

// A program chains in by reading dosExitHook(), installing its own hook and, from that hook,
// setting the old one back; the loop in endProgram then runs the old one next.
DosExitHook currentExitHook = runTimeExitHook;
DosBreakHandler currentBreakHandler = nullptr;
// Set by the first endProgram, so a hook that itself terminates skips the chain and goes straight
// to the host and exit.
bool ending = false;

void onStopSignal(int signo) {
    // Only a request is recorded here. The exit code is 128 plus the signal, so SIGINT (2) ends
    // with 130 unless the break handler takes it.
    if (signo == SIGINT) machine().requestBreak(128 + signo);
    else machine().requestStop(128 + signo);
}

void onCrashSignal(int signo) {
    Machine& m = machine();
    if (m.hasHost()) m.host().emergencyRestore();
    // The default action is restored and the signal raised again, so the process still dies by the
    // same signal once the handler returns.
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

}  // namespace

void endProgram(int exitCode) {
    if (!ending) {
        ending = true;
        // Each hook is taken off the chain before it runs; a hook hands over to the one before
        // it by making that one current again.
        while (DosExitHook hook = currentExitHook) {
            currentExitHook = nullptr;
            hook();
        }
    }
    Machine& m = machine();
    if (m.hasHost()) m.host().programEnded(m, exitCode);
    std::exit(exitCode);
}

void installSignalHandlers() {
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    for (int signo : {SIGINT, SIGTERM, SIGHUP}) sigaction(signo, &stop, nullptr);
    struct sigaction crash {};
    crash.sa_handler = onCrashSignal;
    sigemptyset(&crash.sa_mask);
    for (int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signo, &crash, nullptr);
}

void Machine::actOnStopRequest() {
    if (breakCode_ >= 0) {
        const int code = breakCode_;
        breakCode_ = -1;
        // The break is cleared before the handler runs. A handler returning true keeps the program
        // going, and a stop request is still checked after it.
        if (!currentBreakHandler || !currentBreakHandler()) endProgram(code);
    }
    if (stopCode_ < 0) return;
    const int code = stopCode_;
    stopCode_ = -1;
    endProgram(code);
}

}  // namespace pc

DosExitHook dosExitHook() { return pc::currentExitHook; }
void dosSetExitHook(DosExitHook hook) { pc::currentExitHook = hook; }
void dosTerminate(uint8_t exitCode) { pc::endProgram(exitCode); }
DosBreakHandler dosBreakHandler() { return pc::currentBreakHandler; }
void dosSetBreakHandler(DosBreakHandler handler) { pc::currentBreakHandler = handler; }
