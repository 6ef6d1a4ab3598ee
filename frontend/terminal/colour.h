// Colours as a terminal is told them: 24-bit where it takes direct colour; otherwise one of its
// indexed colours, the 6x6x6 cube and the grey ramp of the 256 (their first 16 vary per terminal
// and are never chosen there), or the terminal's own 16 or 8 (with 8, the bright ones in front
// through bold). Which indexed colour each colour of the picture gets is chosen for the whole
// picture (colour_choice.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/terminal/byte_count.h"

#include "frontend/terminal/terminal_picture.h"

namespace frontend {

// Ansi8: the terminal's first 8 colours only (30-37, 40-47). Mono: no colours at all; a cell is
// written in the terminal's own colours, some in reverse video (composePicture gives such a cell
// black on white, any other white on black).
enum class ColourDepth : uint8_t { Direct, Indexed256, Ansi16, Ansi8, Mono };

// The colour a terminal shows for an indexed colour: for 256 colours the cube and the grey ramp
// (16-255); for 16 colours the usual VGA-like values of the terminal's own colours 0-15 (in the
// terminal's order: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones);
// for 8 the same, 8-15 being the first 8 written bold.
Rgb8 rgbOfIndexedColour(uint8_t index, ColourDepth depth);

// The index (16-255) of the indexed colour nearest to `c`.
uint8_t nearestIndexedColour(Rgb8 c);

// With 16 or 8 colours, the terminal's colour number (0-15) of one of its colours.
int ansiIndexOf(Rgb8 c);

// Appends the SGR parameters for a foreground or background colour, without the introducer or the
// final "m". With indexed colours, `c` is one of the depth's own colours (rgbOfIndexedColour); with
// 8, a bright one in front is given as its dark one (30-37), bold being set by the caller.
// `Out`: a std::string, or a ByteCount for the length alone.
template <class Out>
void appendColourParameters(Out& out, bool background, Rgb8 c, ColourDepth depth);
// The number of bytes appendColourParameters appends.
size_t colourParameterBytes(bool background, Rgb8 c, ColourDepth depth);

}  // namespace frontend
