// Switching the virtual PC on under a program: the display chosen by VPC_DISPLAY (default:
// terminal when standard output is a terminal, otherwise headless), the adapter by VPC_ADAPTER
// (vga, ega or cga), and DOS with the program's command line.
#pragma once

namespace frontend {

// Returns only when the machine is on; on a bad setting it prints why and ends with exit code 2.
void bootMachine(int argc, char** argv);

}  // namespace frontend
