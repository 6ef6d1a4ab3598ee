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

DosExitHook currentExitHook = runTimeExitHook;
DosBreakHandler currentBreakHandler = nullptr;
bool ending = false;

}  // namespace

void resetProgramEnd() {
    currentExitHook = runTimeExitHook;
    currentBreakHandler = nullptr;
    ending = false;
}

void endProgram(int exitCode, int signo) {
    if (!ending) {
        ending = true;
        endRunningJob();
        // Each hook is taken off the chain before it runs; a hook hands over to the one before
        // it by making that one current again.
        while (DosExitHook hook = currentExitHook) {
            currentExitHook = nullptr;
            hook();
        }
    }
    Machine& m = machine();
    m.host().programEnded(m, exitCode);
    if (signo > 0) {
        std::fflush(nullptr);
        endBySignal(signo);
    }
    std::exit(exitCode);
}

void Machine::actOnStopRequest() {
    if (requests_.breakCode >= 0) {
        const int code = requests_.breakCode;
        const int signo = requests_.breakSignal;
        requests_.breakCode = -1;
        if (!currentBreakHandler || !currentBreakHandler()) endProgram(code, signo);
    }
    if (requests_.stopCode < 0) return;
    const int code = requests_.stopCode;
    const int signo = requests_.stopSignal;
    requests_.stopCode = -1;
    endProgram(code, signo);
}

}  // namespace pc

DosExitHook dosExitHook() { return pc::currentExitHook; }
void dosSetExitHook(DosExitHook hook) { pc::currentExitHook = hook; }
void dosTerminate(uint8_t exitCode) { pc::endProgram(exitCode); }
DosBreakHandler dosBreakHandler() { return pc::currentBreakHandler; }
void dosSetBreakHandler(DosBreakHandler handler) { pc::currentBreakHandler = handler; }
