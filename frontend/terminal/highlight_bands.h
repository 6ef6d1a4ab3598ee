// Highlights as a text screen draws them, found in the picture alone (the display knows nothing of
// menus): a band is a run of cells on one row with one background all along, holding a letter or
// a digit, whose background differs from that of every cell directly above and below it and from
// the cells just before and after it; the screen's edge counts as a different background. That is
// how a highlight bar, a chosen button or a status row stands out from what is around it. A band
// that touches no edge of the screen is enclosed (a highlight or a button inside a window); one
// along an edge is a bar (a status row).
#pragma once
#include <cstdint>

#include "pc/vga/display.h"

namespace frontend {

struct Band {
    uint8_t row = 0, first = 0, last = 0;  // the cells first..last of the row
    bool enclosed = false;
};

struct Bands {
    Band list[pc::ScreenRows * pc::ScreenColumns];
    int count = 0;
};

// A letter or a digit of code page 437 (accented and Greek letters too).
bool isTextCharacter(uint8_t c);

// The bands of a screen, row by row, left to right. `backgrounds` holds one number per colour:
// equal numbers where the backgrounds look the same.
void findBands(const uint8_t (&characters)[pc::ScreenRows][pc::ScreenColumns],
               const uint8_t (&backgrounds)[pc::ScreenRows][pc::ScreenColumns], Bands& out);

}  // namespace frontend
