/*
 * Looks up the terminfo entry named by TERM and fills a Description from it: cursor addressing,
 * column and scroll moves, cursor hiding, bold, the colour count and the line-drawing strings. The
 * entry is loaded, read, freed again, and any entry that was current before is made current once
 * more.
 */
#include "frontend/terminal/terminfo.h"

#include <cstdlib>

// Last: the terminfo headers define macros with everyday names (lines, columns).
#include <curses.h>
#include <term.h>

namespace frontend::terminfo {

bool describe(int fd, Description& description, std::string& error) {
    // Reset first, so a failed lookup leaves every field at its default, such as colours at -1.
    description = Description{};
    const char* name = std::getenv("TERM");
    const std::string shown = name && *name ? std::string("TERM=") + name : "TERM (unset)";
    if (!name || !*name) {
        error = "VPC_DISPLAY=terminal: " + shown + " names no terminal that can move its cursor";
        return false;
    }
    // The entry is read and let go again; an entry read before (by anyone) stays current.
    TERMINAL* previous = cur_term;
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) {
        if (previous) set_curterm(previous);
        // A setupterm status of 0 is reported as TERM missing from the descriptions; any other
        // failure is reported as no descriptions at all.
        error = "VPC_DISPLAY=terminal: " + shown +
                (status == 0 ? " is not in the terminal descriptions (terminfo)"
                             : " cannot be looked up: no terminal descriptions (terminfo)");
        return false;
    }
    auto listed = [](const char* capability) {
        const char* value = tigetstr(const_cast<char*>(capability));
        // tigetstr gives null for an absent capability and (char*)-1 for a name that is not a
        // string capability; both count as not listed.
        return value != nullptr && value != reinterpret_cast<char*>(-1);
    };
    description.addressable = listed("cup");
    description.columnMove = listed("hpa");
    description.scrollMoves = listed("csr") && listed("indn") && listed("rin");
    description.cursorHiding = listed("civis") && listed("cnorm");
    description.bold = listed("bold");
    auto text = [&](const char* capability) { return listed(capability) ? std::string(tigetstr(const_cast<char*>(capability))) : std::string(); };
    description.lineDrawing = text("acsc");
    description.lineDrawingOn = text("smacs");
    description.lineDrawingOff = text("rmacs");
    description.lineDrawingEnable = text("enacs");
    const int colours = tigetnum(const_cast<char*>("colors"));
    // tigetnum gives -1 when the entry has no colours and -2 for a non-numeric name; both become
    // -1 here.
    description.colours = colours >= 0 ? colours : -1;
    // Frees the entry setupterm just made current, so the lookup leaves no terminal of its own
    // behind.
    del_curterm(cur_term);
    if (previous) set_curterm(previous);
    if (!description.addressable)
        error = "VPC_DISPLAY=terminal: " + shown + " cannot move its cursor to a place on the screen";
    return description.addressable;
}

}  // namespace frontend::terminfo
