// The menu program: the virtual PC is switched on, then the program runs on it.
#include "frontend/boot/boot.h"
#include "shell/main_line.h"

int main(int argc, char** argv) {
    // In a terminal of 24 rows the desktop's top row, backdrop only, is left out.
    frontend::bootMachine(argc, argv, 0);
    pellidorMain();
}
