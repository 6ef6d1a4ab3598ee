// The terminal colours for a picture, chosen for the whole picture at once: not the nearest colour
// for each colour on its own (that puts a light text and its light window on one grey with 8
// colours), but the choice that keeps what makes the picture readable, taken from what the screen
// shows:
// - every glyph drawn in a colour other than its background stays in another colour than its
//   background, with the contrast it has on the VGA, or at least a clearly visible one;
// - a band (highlight_bands.h: a highlight bar, a chosen button, a status row) keeps a background
//   of its own beside those around it, so that it stands out as on the VGA;
// - the colours keep their order of lightness: no colour gets a darker one than a darker colour
//   gets, with 16 and 8 colours up to a difference no one reads as an order
//   (LightnessOrderTolerance);
// - of all such choices, the one whose colours are nearest to the picture's, nearness and contrast
//   measured as people see colours (oklab.h), not as RGB values differ.
// With 256 colours every colour of the palette also keeps a colour of its own. With 8 colours
// the background takes one of the terminal's 8 and the glyph one of its 8 or, where the terminal
// can write bold (terminfo `bold`), one of the 8 bright ones bold brings.
//
// From screen to screen of one palette the choice is stable: a colour keeps the terminal colour
// the last choice that showed it gave it (ColourMemory), also when it comes back after screens
// without it, wherever the picture stays as readable as a choice made afresh would make it (no
// glyph less visible, no band less apart, no lightness turned); the colours new to the screen
// get what suits them around those. So a dialog that opens over the desktop leaves the desktop's
// colours as they were. Only where keeping them would cost readability are as few of them as can
// be chosen anew. With no earlier choice, or one the fresh choice agrees with, the choice is the
// fresh one.
#pragma once
#include <cstdint>

#include "frontend/common/rgb.h"
#include "frontend/terminal/colour_use.h"

namespace frontend {

enum class ColourDepth : uint8_t;  // colour.h

// The order of lightness with 16 and 8 colours: a difference in oklab L (0 black, 1 white) below
// this does not tell which of two colours is the lighter: people do not compare the lightness of
// colours of different hues that finely (a colourful one looks lighter than a grey of its L; the
// terminal's red, L 0.46, looks no darker than its dark grey, 0.45). So the order binds only
// colours the VGA shows at least this far apart, and then a colour may still be shown lighter
// than one it is darker than on the VGA, by less than this. The terminal's 16 colours lie this
// close in places (its dark grey at 0.45 and its red at 0.46; its magenta, brown and light blue
// at 0.52, 0.54 and 0.56): with a strict order a red dialog over windows given dark grey had to
// be blue. A band's background may stand against its neighbours within it too; a glyph keeps its
// polarity against its background strictly (light on dark stays light on dark). With 256 colours
// the order is strict: the palette has a colour at every lightness.
constexpr float LightnessOrderTolerance = 0.06f;

// The colour each of the 16 colours is sent as, in front of a glyph and behind it: an index as
// rgbOfIndexedColour takes it (16-255 with 256 colours, 0-15 the terminal's own; with 8, 0-7, and
// in front 8-15 for a bright one written bold). A colour the screen does not show gets its nearest.
struct TerminalColours {
    uint8_t foreground[16];
    uint8_t background[16];
};
// The terminal colours the choices so far gave each colour, behind and in front, for one palette
// at one depth: a choice given a memory for another palette or depth starts it afresh.
struct ColourMemory {
    static constexpr int16_t None = -1;
    bool held = false;
    Rgb8 palette[16];
    ColourDepth depth{};
    bool boldBright = false;
    int16_t given[2][16] = {};  // [0] behind, [1] in front; an index as in TerminalColours, or None
};

// `boldBright`: with 8 colours, whether bold may give the bright ones in front. With `memory`,
// the choice keeps what the memory holds as far as it may (above) and adds to it what it gave
// the colours the screen shows.
void chooseTerminalColours(const Rgb8 (&colours)[16], const ColourUse& use, ColourDepth depth, bool boldBright,
                           TerminalColours& out, ColourMemory* memory = nullptr);

}  // namespace frontend
