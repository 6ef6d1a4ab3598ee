// The picture the terminal is to show: the 80 x 25 displayed cells with their colours as the VGA
// puts them on the screen, and the hardware cursor.
#pragma once
#include <cstdint>

#include "frontend/common/rgb.h"
#include "pc/vga/display.h"

namespace frontend {

struct TerminalCell {
    uint8_t character = 0x20;
    Rgb8 foreground;
    Rgb8 background;
    bool blink = false;
    bool operator==(const TerminalCell&) const = default;
};

struct TerminalPicture {
    TerminalCell cells[pc::ScreenRows][pc::ScreenColumns];
    bool cursorShown = false;
    int cursorColumn = 0;
    int cursorRow = 0;
};

enum class ColourDepth : uint8_t;

// The displayed text through the palette registers and the DAC; blink as the attribute controller
// has it (bit 7 blinks, or is a bright background when blinking is off). With indexed colours
// each colour is the one of the depth it is sent as (colour.h): two cells look alike to the
// terminal exactly when they are equal. Without colours (Mono) a cell is white on black, or black
// on white (reverse video) where its background differs from those of the cells above and below.
void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth);

// The terminal colours of the palette mapped last: with indexed colours the mapping is made again
// only when the palette, the colours on the screen or the depth change.
class PaletteMemo {
public:
    void terminalColours(const Rgb8 (&displayed)[16], uint16_t shown, ColourDepth depth, Rgb8 (&out)[16]);

private:
    Rgb8 displayed_[16];
    Rgb8 out_[16];
    int depth_ = -1;
    uint16_t shown_ = 0;
};
// As above, the mapping taken from `memo` where it holds.
void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth, PaletteMemo& memo);

// True when a cell shows nothing: a blank glyph on black.
bool isEmptyCell(const TerminalCell& cell);

}  // namespace frontend
