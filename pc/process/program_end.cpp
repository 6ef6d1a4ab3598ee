#include "pc/process/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "pc/machine.h"
#include "pc/process/job_control.h"
#include "pc/process/signals.h"
#include "platform/console.h"
#include "platform/ctrl_break.h"
#include "platform/dos.h"

namespace pc {

namespace {

// The run time's own exit hook: the last link of the chain.
void runTimeExitHook() { consoleFlush(); }

}  // namespace

void ProgramEnd::power() {
    exitHook = runTimeExitHook;
    breakHandler = nullptr;
    ending_ = false;
    requests_.power();
}

void ProgramEnd::end(int exitCode, int signo) {
    if (!ending_) {
        ending_ = true;
        endRunningJob();
        // Each hook is taken off the chain before it runs; a hook hands over to the one before
        // it by making that one current again.
        while (ExitHook hook = exitHook) {
            exitHook = nullptr;
            hook();
        }
    }
    m_.host().programEnded(m_, exitCode);
    if (signo > 0) {
        std::fflush(nullptr);
        endBySignal(signo);
    }
    std::exit(exitCode);
}

void ProgramEnd::actOnStopRequest() {
    if (requests_.breakCode >= 0) {
        const int code = requests_.breakCode;
        const int signo = requests_.breakSignal;
        requests_.breakCode = -1;
        if (!breakHandler || !breakHandler()) end(code, signo);
    }
    if (requests_.stopCode < 0) return;
    const int code = requests_.stopCode;
    const int signo = requests_.stopSignal;
    requests_.stopCode = -1;
    end(code, signo);
}

void endProgram(int exitCode, int signo) { machine().programEnd.end(exitCode, signo); }

}  // namespace pc

DosExitHook dosExitHook() { return pc::machine().programEnd.exitHook; }
void dosSetExitHook(DosExitHook hook) { pc::machine().programEnd.exitHook = hook; }
void dosTerminate(uint8_t exitCode) { pc::endProgram(exitCode); }
DosBreakHandler dosBreakHandler() { return pc::machine().programEnd.breakHandler; }
void dosSetBreakHandler(DosBreakHandler handler) { pc::machine().programEnd.breakHandler = handler; }
