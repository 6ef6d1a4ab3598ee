// The picture the terminal is to show: the 80 x 25 displayed cells with their colours as the VGA
// puts them on the screen, and the hardware cursor.
#pragma once
#include <cstdint>

#include "frontend/common/rgb.h"
#include "frontend/terminal/colour_choice.h"
#include "frontend/terminal/colour_use.h"
#include "pc/vga/display.h"

namespace frontend {

struct TerminalCell {
    uint8_t character = 0x20;
    Rgb8 foreground;
    Rgb8 background;
    bool blink = false;
    bool operator==(const TerminalCell&) const = default;
};

// The cursor: shown where the VGA shows its own; otherwise, when `cursorPlaced`, hidden at the
// place the user's attention is (attention.h), where screen readers look for it.
struct TerminalPicture {
    TerminalCell cells[pc::ScreenRows][pc::ScreenColumns];
    bool cursorShown = false;
    bool cursorPlaced = false;
    int cursorColumn = 0;
    int cursorRow = 0;
};

enum class ColourDepth : uint8_t;

// The displayed text through the palette registers and the DAC; blink as the attribute controller
// has it (bit 7 blinks, or is a bright background when blinking is off). With indexed colours
// each colour is the one of the depth it is sent as, chosen for the whole picture
// (colour_choice.h): two cells look alike to the terminal exactly when they are equal. Without
// colours (Mono) a cell is white on black, or black on white (reverse video) where its background
// differs from those of the cells above and below.
void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth);

// The terminal colours chosen last: with indexed colours the choice is made again only when the
// palette, what the screen shows of it (ColourUse) or the depth change, and then kept stable
// (colour_choice.h): while the palette stays, colours still on the screen keep their terminal
// colours where the picture stays as readable.
class PaletteMemo {
public:
    void terminalColours(const Rgb8 (&displayed)[16], const ColourUse& use, ColourDepth depth, bool boldBright,
                         Rgb8 (&foregrounds)[16], Rgb8 (&backgrounds)[16]);

private:
    Rgb8 displayed_[16];
    Rgb8 foregrounds_[16];
    Rgb8 backgrounds_[16];
    ColourUse use_;
    ColourMemory memory_;
    int depth_ = -1;
    bool boldBright_ = false;
};
class Attention;
// As above, the choice taken from `memo` where it holds; `boldBright`: with 8 colours, whether the
// terminal writes bold (the bright colours in front). With `attention`, the cursor is placed
// where the user's attention is when the VGA's is not shown.
void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth, PaletteMemo& memo,
                    Attention* attention = nullptr, bool boldBright = true);

// The displayed text as colour numbers, and the 16 colours the VGA shows for them.
void screenColoursOf(const pc::Vga& vga, const pc::DisplayedText& text, ScreenColours& out, Rgb8 (&displayed)[16]);

// True when a cell shows nothing: a blank glyph on black.
bool isEmptyCell(const TerminalCell& cell);

}  // namespace frontend
