// What the system's terminal description (terminfo, for the terminal that TERM names) says about
// the terminal: the display needs one that can move its cursor anywhere.
#pragma once
#include <string>

namespace frontend::terminfo {

// True when TERM names a terminal that can address its cursor (the `cup` capability); false with
// a one-line message otherwise (TERM unset, dumb, unknown, or without `cup`).
bool canAddressCursor(int fd, std::string& error);

}  // namespace frontend::terminfo
