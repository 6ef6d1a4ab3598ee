#include "pc/process/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/bios/console.h"
#include "pc/dos/code_page.h"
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
// The console's text on the screen when the program ended by its own wish: its last words.
std::string lastWords;

// The last words go to standard error too where nobody sees the console there: a script that
// redirects it, a window that closes.
void tellStandardError(const Host& host) {
    if (lastWords.empty() || host.consoleOnStandardError()) return;
    std::string text;
    char utf8[4];
    for (char c : lastWords) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte == 0x0A) text += '\n';
        else if (byte != 0x0D && byte != 0x07) text.append(utf8, static_cast<size_t>(utf8OfCp437(byte, utf8)));
    }
    if (text.back() != '\n') text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

void resetProgramEnd() {
    currentExitHook = runTimeExitHook;
    currentBreakHandler = nullptr;
    ending = false;
    lastWords.clear();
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
    tellStandardError(m.host());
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
void dosTerminate(uint8_t exitCode) {
    if (!pc::ending) pc::lastWords = pc::consoleTextSinceClear();
    pc::endProgram(exitCode);
}
DosBreakHandler dosBreakHandler() { return pc::currentBreakHandler; }
void dosSetBreakHandler(DosBreakHandler handler) { pc::currentBreakHandler = handler; }
