// The VGA register work of the scrolling display: waiting for the retrace, the split screen and
// the display origin.
#pragma once
#include <cstdint>

// Reads input status 1 until the vertical retrace bit is 0.
void waitDisplay();
// Reads input status 1 until the vertical retrace bit is 1.
void waitRetrace();
// Programs the line compare to 400 - 2 * (h mod 200) scan lines (384 for h = 8): below it the
// display shows text memory from cell 0, without preset row scan and without pixel panning.
void setSplitHeight(uint16_t h);
// Shows text memory from pixel (x, y): y scan lines below the top of ring row 0, x pixels right of
// its first cell. The start address is written during the display and takes effect at the next
// retrace; the preset row scan and the pixel panning are written once the retrace has begun.
void setViewOrigin(int16_t x, int16_t y);
