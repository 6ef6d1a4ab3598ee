// How many colours the terminal shows: none when NO_COLOR is set and not empty (the user's wish,
// whatever the terminal can); direct colour when COLORTERM says "truecolor" or "24bit", whatever
// the terminfo entry says (terminals that take 24-bit colour say so there, and many entries are
// older than their terminals); otherwise the number of colours in the terminal's terminfo entry (TERM): 256 or more gives the
// 256 indexed colours, 16 or more the terminal's own 16, 8 or more its first 8, fewer (an entry
// without colours, such as vt100 or xterm-mono) none.
#pragma once
#include "frontend/terminal/colour.h"

namespace frontend {

// `colorterm` and `noColor`: the values of COLORTERM and NO_COLOR (null when unset);
// `terminfoColours` is the entry's "colors", or -1 when the entry gives none.
ColourDepth colourDepthOf(const char* colorterm, const char* noColor, int terminfoColours);

}  // namespace frontend
