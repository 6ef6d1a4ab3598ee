// What a screen shows of its 16 colours, as the choice of terminal colours (colour_choice.h)
// needs it: which colours show in front and behind, which glyphs are drawn on which background,
// and which bands (highlight_bands.h) stand out from which backgrounds.
#pragma once
#include <cstdint>

#include "frontend/common/rgb.h"
#include "pc/vga/display.h"

namespace frontend {

// The screen as colour numbers (0-15): its characters, their foreground and background colours.
struct ScreenColours {
    uint8_t characters[pc::ScreenRows][pc::ScreenColumns];
    uint8_t foregrounds[pc::ScreenRows][pc::ScreenColumns];
    uint8_t backgrounds[pc::ScreenRows][pc::ScreenColumns];
};

// What a screen shows of its 16 colours.
struct ColourUse {
    uint16_t foregrounds = 0;  // colours of a glyph that is no blank
    uint16_t backgrounds = 0;  // colours behind any cell but a full block
    uint16_t textOn[16] = {};  // bit b of textOn[f]: a glyph (no blank, no full block) in f on b, f and b not alike
    uint16_t bandBeside[16] = {};  // bit n of bandBeside[b]: a band with background b beside a background n not alike
    bool operator==(const ColourUse&) const = default;
};

// Background numbers for findBands: one number per look, the first colour that looks the same.
void backgroundLooks(const ScreenColours& screen, const Rgb8 (&colours)[16],
                     uint8_t (&looks)[pc::ScreenRows][pc::ScreenColumns]);

ColourUse colourUseOf(const ScreenColours& screen, const Rgb8 (&colours)[16]);

}  // namespace frontend
