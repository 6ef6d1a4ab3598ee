// How a program ends on the virtual PC: its exit hooks run, the host gets its last look, and the
// process ends with the exit code. What leads there: the program's own end, or a request from
// outside (a signal, the window closed) acted on at the program's next wait, port access or file
// read, or a break (Ctrl-C) that the program's break handler declines.
#pragma once
#include <cstdint>

#include "pc/process/stop_requests.h"

namespace pc {

class Machine;

class ProgramEnd {
public:
    using ExitHook = void (*)();
    using BreakHandler = bool (*)();

    explicit ProgramEnd(Machine& board) : m_(board) {}
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    // Power-on: the run time's own exit hook alone on the chain, no break handler, no end under
    // way, no stop or break pending.
    void power();

    // The chain of exit hooks (its current link) and the break handler, as DOS keeps them.
    ExitHook exitHook = nullptr;
    BreakHandler breakHandler = nullptr;

    // A request from outside to end the program; acted on at the next wait, port access or file
    // read, through the program's exit hooks. Made by a signal (`signo`), the process then ends
    // by that signal; otherwise with `exitCode`. Async-signal-safe.
    void requestStop(int exitCode, int signo = 0) {
        requests_.stopSignal = signo;
        requests_.stopCode = exitCode;
    }
    // The user broke off the program (Ctrl-C): DOS asks the program's break handler at the next
    // wait, port access or file read; without one, or when it declines, the program ends as
    // requestStop ends it. Async-signal-safe.
    void requestBreak(int exitCode, int signo = 0) {
        requests_.breakSignal = signo;
        requests_.breakCode = exitCode;
    }
    bool stopRequested() const { return requests_.pending(); }
    void actOnStopRequest();

    // The exit hooks run, the host takes its last look and gives back what it lent; then the
    // process ends by `signo` when a signal asked for the end (see signals.h), otherwise with
    // `exitCode`.
    [[noreturn]] void end(int exitCode, int signo = 0);

private:
    Machine& m_;
    StopRequests requests_;
    bool ending_ = false;
};

// The end of the program on the machine under this process (ProgramEnd::end).
[[noreturn]] void endProgram(int exitCode, int signo = 0);

}  // namespace pc
