#include "frontend/terminal/colour_depth.h"

#include <cstring>

namespace frontend {

ColourDepth colourDepthOf(const char* colorterm, int terminfoColours) {
    if (colorterm && (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit")))
        return ColourDepth::Direct;
    if (terminfoColours >= 0 && terminfoColours < 256) return ColourDepth::Ansi16;
    return ColourDepth::Indexed256;
}

}  // namespace frontend
