// How many colours the terminal shows: direct colour when COLORTERM says "truecolor" or "24bit";
// otherwise the number of colours in the terminal's terminfo entry (TERM): 256 or more gives the
// 256 indexed colours, 16 or more the terminal's own 16, 8 or more its first 8, fewer (an entry
// without colours, such as vt100 or xterm-mono) none.
#pragma once
#include "frontend/terminal/colour.h"

namespace frontend {

// `terminfoColours` is the entry's "colors", or -1 when the entry gives none.
ColourDepth colourDepthOf(const char* colorterm, int terminfoColours);

}  // namespace frontend
