// `pellidor --check [MENUFILE]`: the menu file read with the menu program's own loader and rules,
// on a machine without a display, and each place where the program would pass over, cut short or
// refuse something written to standard output as "FILE:LINE: message", in the order of the file.
// Nothing is run and nothing is changed. Exit code 0: nothing found; 1: findings the program
// would survive; 2: the program would refuse the file (or the command line is wrong).
#pragma once
#include <string>
#include <vector>

namespace check {

// How the program chooses its menu file when the command line names none; it may give DOS a new
// command line that names one.
using MenuFileChoice = void (*)(std::vector<std::string>& commandLine);

// `commandLine`: argument 0, then the menu file when one is named (a second file is a mistake of
// the command line). Without one, the file the program reads, as `chooseMenuFile` finds it.
[[noreturn]] void checkMenuFile(std::vector<std::string> commandLine, MenuFileChoice chooseMenuFile);

}  // namespace check
