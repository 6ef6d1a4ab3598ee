// Which menu file the program reads when its command line names none: the one beside the program,
// else the user's, each found in any letter case, as DOS finds names.
#pragma once
#include <string>
#include <vector>

// With a menu file named, nothing changes. Without one: when the file beside the program is there
// nothing changes either; when the user's is, DOS is given a command line that names it. When
// neither place holds one, the program will say so of the first as it ends; standard error then
// gets one line naming every place looked in (the menu program and --check alike).
void chooseMenuFile(std::vector<std::string>& commandLine);
