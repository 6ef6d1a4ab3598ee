// What only the host can tell about an action line: whether the files it names through "[SRC]"
// are there, and whether the host's shell finds the program a command starts with. Each looks at
// the line as the program shows or runs it, placeholders filled in, and starts nothing.
#pragma once
#include <string_view>

#include "programs/pellidor/check/findings.h"

namespace check {

// A line of a text page.
void checkFilesNamed(Findings& findings, int line, std::string_view text);
// The command of a "<CMD>" or "<DOS>" line.
void checkCommand(Findings& findings, int line, std::string_view command);

}  // namespace check
