// The menu program's command line: the one place that reads its options.
#pragma once
#include <string>
#include <vector>

// The command line for DOS: argument 0, then the menu file when one is named. --help and
// --version are answered here and end the process; a wrong option ends it with 2. `checkOnly`
// becomes true when --check asks for the menu file to be looked over instead of shown.
std::vector<std::string> readMenuOptions(int argc, char** argv, bool& checkOnly);
