// A terminal's colours as the 16 text colours of the machine: the terminal's 16 in its own order,
// the rest of its 256-colour palette and RGB colours as the nearest text colour.
#pragma once
#include <cstdint>

namespace pc {

// A colour of a terminal cell: an index of the 256-colour palette, TerminalDefault for the
// terminal's own (light grey on black), or TerminalRgb | 0xRRGGBB.
constexpr int TerminalDefault = -1;
constexpr int TerminalRgb = 0x1000000;

// The attribute byte (foreground, background, blink) of a cell's colours and looks.
uint8_t attributeOfTerminalColours(int foreground, int background, bool bold, bool reverse, bool blink);
// The terminal's palette index of a text colour (0-15).
int terminalColourOfText(int colour);

}  // namespace pc
