// How many colours the terminal shows: direct colour when COLORTERM says "truecolor" or "24bit";
// otherwise the number of colours in the terminal's terminfo entry (TERM): 256 or more gives the
// 256 indexed colours, fewer the terminal's own 16. Without an entry, 256 colours, as nearly every
// terminal of today has them.
#pragma once
#include "frontend/terminal/colour.h"

namespace frontend {

// `terminfoColours` is the entry's "colors", or -1 when there is no entry.
ColourDepth colourDepthOf(const char* colorterm, int terminfoColours);

}  // namespace frontend
