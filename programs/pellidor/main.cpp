// The menu program: the virtual PC is switched on, the menu file chosen, then the program runs.
// `pellidor --check [MENUFILE]` looks the menu file over instead, without a display.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check/menu_checker.h"
#include "frontend/boot/boot.h"
#include "platform/dos.h"
#include "programs/pellidor/options.h"
#include "shell/main_line.h"
#include "shell/menu_file.h"
#include "shell/text_ops.h"

namespace {

// The menu file in the user's configuration folder: $XDG_CONFIG_HOME/pellidor/PELLIDOR.DAT, or
// ~/.config/pellidor/PELLIDOR.DAT (a relative XDG_CONFIG_HOME counts as none); empty without a home.
std::string configuredMenuFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/pellidor/PELLIDOR.DAT";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/pellidor/PELLIDOR.DAT";
    return {};
}

// Without a menu file named: the one beside the program, else the user's. When neither is there,
// the program says so of the first (the others are named on standard error).
void chooseMenuFile(std::vector<std::string>& commandLine) {
    if (commandLine.size() > 1 && !commandLine[1].empty()) return;
    if (menuFileExists(menuFileNameOf(upperCopy(dosFullPath(dosProgramPath()))))) return;
    const std::string configured = configuredMenuFile();
    if (configured.empty()) return;
    if (access(configured.c_str(), F_OK) == 0) {
        commandLine.resize(1);
        commandLine.push_back(configured);
        frontend::giveCommandLine(commandLine);
        return;
    }
    std::fprintf(stderr, "pellidor: no menu file in %s either\n", configured.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    bool checkOnly = false;
    std::vector<std::string> commandLine = readMenuOptions(argc, argv, checkOnly);
    if (checkOnly) check::checkMenuFile(commandLine, chooseMenuFile);
    // In a terminal of 24 rows the desktop's top row, backdrop only, is left out.
    frontend::bootMachine(commandLine, 0);
    chooseMenuFile(commandLine);
    pellidorMain();
}
