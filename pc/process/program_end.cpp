/*
 * Ends the program on the virtual PC: end runs the exit hooks once, gives the host its last look,
 * echoes terminate's last words to standard error, and exits with the code or by re-raising the
 * signal; actOnStopRequest turns pending break and stop requests into that end.
 */
#include "pc/process/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/code_page/code_page.h"
#include "pc/process/job_control.h"
#include "pc/process/signals.h"

namespace pc {

namespace {

// The console text is CP437: line feeds become newlines, carriage returns and bells are dropped,
// other bytes go out as UTF-8, and a final newline is added.
void tellStandardError(const HostDisplay& display, const std::string& lastWords) {
    if (lastWords.empty() || display.consoleOnStandardError()) return;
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

void ProgramEnd::power(HostEnd& end, const HostDisplay& display) {
    hostEnd_ = &end;
    display_ = &display;
    exitHook = runTimeExitHook_;
    breakHandler = nullptr;
    ending_ = false;
    lastWords_.clear();
    requests_.power();
}

void ProgramEnd::end(int exitCode, int signo) {
    // A second end, such as one made from inside a hook, skips the hooks and goes straight to the
    // host.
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
    hostEnd_->programEnded(screen_, input_, exitCode);
    tellStandardError(*display_, lastWords_);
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
        // Cleared before the handler is asked, so an accepted break is not asked again.
        requests_.breakCode = -1;
        if (!breakHandler || !breakHandler()) end(code, signo);
    }
    if (requests_.stopCode < 0) return;
    const int code = requests_.stopCode;
    const int signo = requests_.stopSignal;
    requests_.stopCode = -1;
    end(code, signo);
}

void ProgramEnd::terminate(int exitCode, std::string_view consoleText) {
    if (!ending_) lastWords_ = consoleText;
    end(exitCode);
}

}  // namespace pc
