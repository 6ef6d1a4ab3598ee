/*
 * Starts the machine for a program run: the font and drive settings are checked, a display host is
 * chosen, the machine is switched on, an optional adapter is plugged in, signal handlers are
 * installed, and DOS is booted with the command line. The host is a lent screen when configure()
 * accepts one. Otherwise it is the one VPC_DISPLAY names, or a default: the terminal, then an X
 * window. Each host object is a function-local static, so it lives until the program ends. Every
 * setting error goes through refuse, which prints it and exits with code 2.
 */
#include "frontend/boot/boot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/boot/window_module.h"
#include "frontend/headless/headless.h"
#include "frontend/lent_screen/lent_screen_client.h"
#include "frontend/render/font.h"
#include "frontend/render/png.h"
#include "frontend/terminal/terminal_host.h"
#include "frontend/terminal/tty.h"
#include "pc/dos/drives.h"
#include "pc/host/this_machine.h"
#include "pc/process/signals.h"

namespace frontend {

namespace {

[[noreturn]] void refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(2);
}

// The session's terminal when there is one (also with standard output redirected); otherwise an X
// display's window; otherwise nothing to show the screen on.
std::string defaultDisplay() {
    // A usable terminal wins over a set DISPLAY.
    if (tty::available()) return "terminal";
#ifdef VPC_HAVE_WINDOW
    if (const char* x = std::getenv("DISPLAY"); x && *x) return "window";
    refuse("no display: no terminal, no X display (DISPLAY) and no VPC_DISPLAY (terminal, window or headless)");
#else
    refuse("no display: no terminal and no VPC_DISPLAY (terminal or headless)");
#endif
}

pc::HostParts chooseHost(const char* programPath, int rowLeftOut) {
    // Started from a program of this machine that lends its screen: that is the display.
    static LentScreenClient lent;
    // Checked before VPC_DISPLAY, so a lent screen takes precedence over any display setting.
    if (lent.configure()) return lent;
    const char* setting = std::getenv("VPC_DISPLAY");
    std::string display = setting && *setting ? setting : defaultDisplay();
    if (display == "headless") {
        static HeadlessHost headless;
        headless.setPngWriter(render::writeScreenPng);
        std::string error;
        if (!headless.configure(error)) refuse(error);
        return headless;
    }
    if (display == "terminal") {
        static TerminalHost terminal;
        terminal.setRowLeftOut(rowLeftOut);
        std::string error;
        if (!terminal.configure(error)) refuse(error);
        return terminal.parts();
    }
    if (display == "window") {
#ifdef VPC_HAVE_WINDOW
        // Loaded only now: a run in the terminal or headless neither links nor loads SDL2.
        std::string error;
        const char* slash = programPath ? std::strrchr(programPath, '/') : nullptr;
        // The window is given the program's base name; for example, "/usr/bin/txtview" gives
        // "txtview", and a null path gives "".
        pc::Host* window = openWindowDisplay(slash ? slash + 1 : programPath ? programPath : "", error);
        if (!window) refuse(error);
        return *window;
#else
        (void)programPath;
        refuse("VPC_DISPLAY=window: this build has no window display (SDL2 was not installed when it was built)");
#endif
    }
#ifdef VPC_HAVE_WINDOW
    refuse("VPC_DISPLAY: '" + display + "' is not a display of this build (terminal, window, headless)");
#else
    refuse("VPC_DISPLAY: '" + display + "' is not a display of this build (terminal, headless)");
#endif
}

}  // namespace

void bootMachine(int argc, char** argv, int rowLeftOut) {
    // The font that VPC_FONT names, for the window and VPC_PNG.
    std::string fontError;
    // Checked before any host is chosen, so a bad font or drive setting refuses before a display
    // is opened.
    if (!render::useFontSetting(fontError)) refuse(fontError);
    if (const std::string drives = pc::checkDrives(std::getenv("VPC_DRIVES")); !drives.empty()) refuse(drives);
    // With argc 0 the host gets no program path.
    const pc::HostParts host = chooseHost(argc > 0 ? argv[0] : nullptr, rowLeftOut);
    pc::switchOn(host);
    const char* adapter = std::getenv("VPC_ADAPTER");
    // Unset or empty plugs no adapter here. The names are compared exactly, so "VGA" is refused.
    if (adapter && *adapter) {
        if (std::strcmp(adapter, "vga") == 0) pc::plugAdapter(pc::Adapter::Vga);
        else if (std::strcmp(adapter, "ega") == 0) pc::plugAdapter(pc::Adapter::Ega);
        else if (std::strcmp(adapter, "cga") == 0) pc::plugAdapter(pc::Adapter::Cga);
        else refuse(std::string("VPC_ADAPTER: '") + adapter + "' is not vga, ega or cga");
    }
    // Installed after the host is switched on and before DOS starts.
    pc::installSignalHandlers();
    pc::bootDos(argc, argv);
}

namespace {

// The pointers point into commandLine's strings, so they are valid only while that vector lives
// unchanged. The trailing nullptr ends the list as in argv.
std::vector<char*> argumentVector(const std::vector<std::string>& commandLine) {
    std::vector<char*> argv;
    for (const std::string& word : commandLine) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

void bootMachine(const std::vector<std::string>& commandLine, int rowLeftOut) {
    std::vector<char*> argv = argumentVector(commandLine);
    bootMachine(static_cast<int>(commandLine.size()), argv.data(), rowLeftOut);
}

// Boots DOS with a new command line; no host is chosen and no setting is checked here.
void giveCommandLine(const std::vector<std::string>& commandLine) {
    std::vector<char*> argv = argumentVector(commandLine);
    pc::bootDos(static_cast<int>(commandLine.size()), argv.data());
}

}  // namespace frontend
