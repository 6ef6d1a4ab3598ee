#include "frontend/terminal/colour_depth.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace frontend {

ColourDepth colourDepthOf(const char* colorterm, int terminfoColours) {
    if (colorterm && (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit")))
        return ColourDepth::Direct;
    if (terminfoColours >= 0 && terminfoColours < 256) return ColourDepth::Ansi16;
    return ColourDepth::Indexed256;
}

int terminfoColours() {
    // The entry is read without touching a terminal (no file descriptor) and let go again.
    TERMINAL* previous = cur_term;
    int error = 0;
    if (setupterm(nullptr, -1, &error) != OK) {
        if (previous) set_curterm(previous);
        return -1;
    }
    const int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    if (previous) set_curterm(previous);
    return colours >= 0 ? colours : -1;
}

}  // namespace frontend
