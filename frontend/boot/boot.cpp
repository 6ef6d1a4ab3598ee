#include "frontend/boot/boot.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/headless.h"
#include "frontend/terminal/terminal_host.h"
#include "pc/dos_boot.h"
#include "pc/machine.h"
#include "pc/program_end.h"

namespace frontend {

namespace {

[[noreturn]] void refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(2);
}

TerminalHost* terminalHost = nullptr;

pc::Host& chooseHost() {
    const char* setting = std::getenv("VPC_DISPLAY");
    std::string display = setting && *setting ? setting : (isatty(STDOUT_FILENO) ? "terminal" : "headless");
    if (display == "headless") {
        static HeadlessHost headless;
        std::string error;
        if (!headless.configure(error)) refuse(error);
        return headless;
    }
    if (display == "terminal") {
        static TerminalHost terminal;
        std::string error;
        if (!terminal.configure(error)) refuse(error);
        terminalHost = &terminal;
        return terminal;
    }
    refuse("VPC_DISPLAY: '" + display + "' is not a display of this build (terminal, headless)");
}

}  // namespace

void bootMachine(int argc, char** argv) {
    pc::Host& host = chooseHost();
    pc::Machine& machine = pc::machine();
    machine.powerOn(host);
    const char* adapter = std::getenv("VPC_ADAPTER");
    if (adapter && *adapter) {
        if (std::strcmp(adapter, "vga") == 0) machine.adapter = pc::Adapter::Vga;
        else if (std::strcmp(adapter, "ega") == 0) machine.adapter = pc::Adapter::Ega;
        else if (std::strcmp(adapter, "cga") == 0) machine.adapter = pc::Adapter::Cga;
        else refuse(std::string("VPC_ADAPTER: '") + adapter + "' is not vga, ega or cga");
    }
    pc::installSignalHandlers();
    // The terminal's handlers come after the machine's and chain to them.
    if (terminalHost) terminalHost->installSignalHandlers();
    pc::bootDos(argc, argv);
}

}  // namespace frontend
