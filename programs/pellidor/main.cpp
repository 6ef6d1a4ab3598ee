// The menu program: the virtual PC is switched on, then the program runs on it.
#include "frontend/boot/boot.h"
#include "shell/main_line.h"

int main(int argc, char** argv) {
    frontend::bootMachine(argc, argv);
    pellidorMain();
}
