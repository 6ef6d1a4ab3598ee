// The menu program: the virtual PC is switched on, the menu file chosen, then the program runs.
// `pellidor --check [MENUFILE]` looks the menu file over instead, without a display.
#include <string>
#include <vector>

#include "programs/pellidor/check/menu_checker.h"
#include "frontend/boot/boot.h"
#include "programs/pellidor/menu_choice.h"
#include "programs/pellidor/options.h"
#include "shell/main_line.h"

int main(int argc, char** argv) {
    bool checkOnly = false;
    std::vector<std::string> commandLine = readMenuOptions(argc, argv, checkOnly);
    if (checkOnly) check::checkMenuFile(commandLine, chooseMenuFile);
    // In a terminal of 24 rows the desktop's top row, backdrop only, is left out.
    frontend::bootMachine(commandLine, 0);
    chooseMenuFile(commandLine);
    pellidorMain();
}
