// Colours as a terminal is told them: 24-bit where it takes direct colour; otherwise one of its
// indexed colours, the 6x6x6 cube and the grey ramp of the 256 (their first 16 vary per terminal
// and are never chosen there), or the terminal's own 16 colours.
//
// With indexed colours the whole palette is mapped at once: the 16 displayed colours that differ
// get terminal colours that differ too, in the same order of brightness, and of all such choices
// the one nearest to the palette. A nearest colour per colour would merge the desktop's dark blues.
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
// terminal's order: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones).
Rgb8 rgbOfIndexedColour(uint8_t index, ColourDepth depth);

// The index (16-255) of the indexed colour nearest to `c`.
uint8_t nearestIndexedColour(Rgb8 c);

// The indexed colour each of the 16 displayed colours is sent as (see above). Equal colours get
// the same index. Only the colours whose bit is set in `shown` are kept apart and in order; the
// others get their nearest colour. With 8 colours there may be more colours than the terminal
// has: brighter colours never get a darker one, and colours may share one.
void mapPalette(const Rgb8 (&colours)[16], ColourDepth depth, uint8_t (&indices)[16], uint16_t shown = 0xFFFF);

// Brightness as the eye weighs the three components (Rec. 601 luma, times 1000).
int brightnessOf(Rgb8 c);

// Appends the SGR parameters for a foreground or background colour, without the introducer or the
// final "m". With indexed colours, `c` is one of the depth's own colours (rgbOfIndexedColour).
// `Out`: a std::string, or a ByteCount for the length alone.
template <class Out>
void appendColourParameters(Out& out, bool background, Rgb8 c, ColourDepth depth);
// The number of bytes appendColourParameters appends.
size_t colourParameterBytes(bool background, Rgb8 c, ColourDepth depth);

}  // namespace frontend
