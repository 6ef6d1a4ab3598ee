#include "programs/pellidor/menu_choice.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/boot/boot.h"
#include "frontend/boot/dos_paths.h"
#include "platform/dos.h"
#include "platform/shared/upper_copy.h"
#include "shell/main_line.h"
#include "shell/menu_file.h"

namespace {

// The user's folder for the menu: $XDG_CONFIG_HOME/pellidor, or ~/.config/pellidor (a relative
// XDG_CONFIG_HOME counts as none); empty without a home.
std::string configurationFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/pellidor";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/pellidor";
    return {};
}

// The line standard error gets: every place looked in.
std::string placesLookedIn;

void tellPlacesLookedIn() { std::fprintf(stderr, "pellidor: no menu file: looked for %s\n", placesLookedIn.c_str()); }

// Said as the program ends, after its own message ("Bestand niet gevonden: ...") and once the
// display has given the terminal back.
void tellAtTheEnd(const Text255& beside, const std::string& folder) {
    placesLookedIn = frontend::hostPathOf(beside.view()) + " (beside the program)";
    if (folder.empty()) placesLookedIn += ", in any letter case; neither XDG_CONFIG_HOME nor HOME names a folder of the user's";
    else placesLookedIn += " and " + folder + "/PELLIDOR.DAT, in any letter case";
    std::atexit(tellPlacesLookedIn);
}

}  // namespace

void chooseMenuFile(std::vector<std::string>& commandLine) {
    if (commandLine.size() > 1 && !commandLine[1].empty()) return;
    const Text255 beside = menuFileNameOf(upperCopy(dosFullPath(dosProgramPath())));
    if (menuFileExists(beside)) return;
    const std::string folder = configurationFolder();
    if (!folder.empty()) {
        const Text255 configured(frontend::dosPathOf(folder + "/PELLIDOR.DAT"));
        if (menuFileExists(configured)) {
            // Named as the host spells it ("pellidor.dat"), as --check names it too.
            commandLine.resize(1);
            commandLine.push_back(frontend::hostPathOf(configured.view()));
            frontend::giveCommandLine(commandLine);
            return;
        }
    }
    tellAtTheEnd(beside, folder);
}
