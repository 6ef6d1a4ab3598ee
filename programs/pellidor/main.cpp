// The menu program: the virtual PC is switched on, then the program runs on it.
#include <cstring>

#include "check/menu_checker.h"
#include "frontend/boot/boot.h"
#include "shell/main_line.h"

int main(int argc, char** argv) {
    // `pellidor --check [MENUFILE]` looks the menu file over instead, without a display.
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) check::checkMenuFile(argc, argv);
    frontend::bootMachine(argc, argv);
    pellidorMain();
}
