// Turning a DOS command tail into the arguments of a host program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// A command for the host's shell: every DOS path on a mapped drive in it becomes its host path.
// Such a path is a token that begins with a mapped drive letter, a colon and a backslash, at the
// start of the command or after a blank, a tab, a double quote or one of = < > | ( ; &, and runs
// up to the next blank, tab, double quote, < > or |. It is looked up like any DOS path; the
// components that do not exist are kept as written. A host path that holds characters the shell
// would act on is quoted (inside double quotes: those characters are escaped).
std::string hostCommand(std::string_view command);

// The arguments of a tail that is no "/c" command: the tail split at blanks and tabs.
std::vector<std::string> tailArguments(std::string_view tail);

}  // namespace pc
