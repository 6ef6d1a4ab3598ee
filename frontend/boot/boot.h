// Switching the virtual PC on under a program: the display chosen by VPC_DISPLAY (default: the
// terminal when the process has one, also with standard output redirected; otherwise the window
// when DISPLAY names an X display; otherwise a message), the adapter by VPC_ADAPTER
// (vga, ega or cga), and DOS with the program's command line.
#pragma once
#include <string>
#include <vector>

namespace frontend {

// Returns only when the machine is on; on a bad setting it prints why and ends with exit code 2.
// `rowLeftOut`: the row of the screen (0-24) that a terminal of 24 rows does not show, the one
// the program's user loses least by.
void bootMachine(int argc, char** argv, int rowLeftOut = 0);
// The same with the command line as words (argument 0 first).
void bootMachine(const std::vector<std::string>& commandLine, int rowLeftOut = 0);

// DOS is given another command line after it booted: a program that looked at DOS's files before
// it knew its arguments (the menu program choosing its menu file).
void giveCommandLine(const std::vector<std::string>& commandLine);

}  // namespace frontend
