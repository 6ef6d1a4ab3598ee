// Colours as a terminal is told them: 24-bit where it takes direct colour, otherwise the nearest
// of the 256 indexed colours (the 6x6x6 cube and the grey ramp; the first 16 vary per terminal
// and are never chosen).
#pragma once
#include <cstdint>
#include <string>

#include "frontend/terminal/terminal_picture.h"

namespace frontend {

enum class ColourDepth : uint8_t { Direct, Indexed256 };

// Direct colour when COLORTERM says "truecolor" or "24bit", otherwise 256 colours.
ColourDepth colourDepthOf(const char* colorterm);

// The index (16-255) of the indexed colour nearest to `c`.
uint8_t nearestIndexedColour(Rgb24 c);

// Appends the SGR parameters for a foreground (38) or background (48) colour, without the
// introducer or the final "m".
void appendColourParameters(std::string& out, bool background, Rgb24 c, ColourDepth depth);

}  // namespace frontend
