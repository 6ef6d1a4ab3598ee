/*
 * Picks the terminal's colour depth: NO_COLOR first, then COLORTERM, then the terminfo count from
 * the highest threshold down.
 */
#include "frontend/terminal/colour_depth.h"

#include <cstring>

namespace frontend {

ColourDepth colourDepthOf(const char* colorterm, const char* noColor, int terminfoColours) {
    // An empty NO_COLOR falls through, as if unset.
    if (noColor && *noColor) return ColourDepth::Mono;
    if (colorterm && (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit")))
        return ColourDepth::Direct;
    if (terminfoColours >= 256) return ColourDepth::Indexed256;
    if (terminfoColours >= 16) return ColourDepth::Ansi16;
    if (terminfoColours >= 8) return ColourDepth::Ansi8;
    // Also reached with -1, when the entry gives no count.
    return ColourDepth::Mono;
}

}  // namespace frontend
