// What the system's terminal description (terminfo, for the terminal that TERM names) says about
// the terminal: whether it can move its cursor anywhere (the display needs that), which other
// moves it lists, whether it can hide its cursor, how many colours it has, whether it writes bold,
// and its line-drawing set.
#pragma once
#include <string>

namespace frontend::terminfo {

struct Description {
    bool addressable = false;  // the `cup` capability
    int colours = -1;          // `colors`; -1 when the entry gives none
    bool columnMove = false;   // `hpa`: to a column of the cursor's row
    bool scrollMoves = false;  // `csr`, `indn` and `rin`: a scroll region scrolled by n rows
    bool cursorHiding = false; // `civis` and `cnorm`
    bool bold = false;         // `bold`
    // The line-drawing set: `acsc` (pairs of a VT100 line-drawing character and the terminal's
    // character for it), and the strings that switch it on and off and enable it (`smacs`,
    // `rmacs`, `enacs`); all empty when the entry gives none.
    std::string lineDrawing, lineDrawingOn, lineDrawingOff, lineDrawingEnable;
};

// Reads the entry of TERM. False with a one-line message when there is no terminal that can
// address its cursor (TERM unset, dumb, unknown, or without `cup`). `fd` is the terminal (-1: the
// entry is read without one).
bool describe(int fd, Description& description, std::string& error);

}  // namespace frontend::terminfo
