// How a program ends on the virtual PC: its exit hooks run, the host gets its last look, and the
// process ends with the exit code. What leads there: the program's own end, or a request from
// outside (a signal, the window closed) acted on at the program's next wait, port access or file
// read, or a break (Ctrl-C) that the program's break handler declines.
#pragma once
#include <cstdint>
#include <string>

#include <string_view>

#include "pc/host/host.h"
#include "pc/process/stop_requests.h"

namespace pc {

struct InputView;
struct ScreenView;

class ProgramEnd {
public:
    using ExitHook = void (*)();
    using BreakHandler = bool (*)();

    // The host is handed these views at the end: its last look at the screen, and the keys left.
    // `runTimeExitHook`: the run time's own exit hook, which power-on puts alone on the chain.
    ProgramEnd(const ScreenView& screen, InputView& input, ExitHook runTimeExitHook)
        : screen_(screen), input_(input), runTimeExitHook_(runTimeExitHook) {}
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    // Power-on: the run time's own exit hook alone on the chain, no break handler, no end under
    // way, no stop or break pending; `end` is told of the end, and `display` says whether the
    // console's text reaches standard error already.
    void power(HostEnd& end, const HostDisplay& display);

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
    // The requests themselves, for a wait that a request ends (job_control.h, exec_report.h).
    const StopRequests& requests() const { return requests_; }
    void actOnStopRequest();

    // The exit hooks run, the host takes its last look and gives back what it lent; then the
    // process ends by `signo` when a signal asked for the end (see signals.h), otherwise with
    // `exitCode`.
    [[noreturn]] void end(int exitCode, int signo = 0);
    // The program ends by its own wish (DOS's terminate): as end, and `consoleText`, what the
    // console wrote since the screen was last cleared, the message it ends with, goes to standard
    // error as well where nobody sees the console there (a script that redirects it, a window
    // that closes).
    [[noreturn]] void terminate(int exitCode, std::string_view consoleText);

private:
    const ScreenView& screen_;
    InputView& input_;
    const ExitHook runTimeExitHook_;
    HostEnd* hostEnd_ = &noHost();
    const HostDisplay* display_ = &noHost();
    StopRequests requests_;
    bool ending_ = false;
    std::string lastWords_;
};

}  // namespace pc
