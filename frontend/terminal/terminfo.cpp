#include "frontend/terminal/terminfo.h"

#include <cstdlib>

// Last: the terminfo header defines macros with everyday names (lines, columns).
#include <term.h>

namespace frontend::terminfo {

bool canAddressCursor(int fd, std::string& error) {
    const char* name = std::getenv("TERM");
    const std::string shown = name && *name ? std::string("TERM=") + name : "TERM (unset)";
    if (!name || !*name) {
        error = "VPC_DISPLAY=terminal: " + shown + " names no terminal that can move its cursor";
        return false;
    }
    int status = 0;
    if (setupterm(nullptr, fd, &status) != 0) {
        error = "VPC_DISPLAY=terminal: " + shown +
                (status == 0 ? " is not in the terminal descriptions (terminfo)"
                             : " cannot be looked up: no terminal descriptions (terminfo)");
        return false;
    }
    char cup[] = "cup";
    const char* move = tigetstr(cup);
    const bool addressable = move != nullptr && move != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!addressable) error = "VPC_DISPLAY=terminal: " + shown + " cannot move its cursor to a place on the screen";
    return addressable;
}

}  // namespace frontend::terminfo
