// `pellidor --check [MENUFILE]`: the menu file read with the menu program's own loader and rules,
// on a machine without a display, and each place where the program would pass over, cut short or
// refuse something written to standard output as "FILE:LINE: message", in the order of the file.
// Nothing is run and nothing is changed. Exit code 0: nothing found; 1: findings the program
// would survive; 2: the program would refuse the file (or the command line is wrong).
#pragma once

namespace check {

// argv[1] is "--check"; argv[2], when there, the menu file. Without it, the file the program
// reads: the one beside it that bears its name with the extension DAT.
[[noreturn]] void checkMenuFile(int argc, char** argv);

}  // namespace check
