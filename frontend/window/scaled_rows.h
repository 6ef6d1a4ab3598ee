// The picture scaled into a window's own pixels, nearest pixel: each pixel of the window's picture
// area shows the picture's pixel it falls on. A window row that shows the same picture row as the
// one above it is a copy of that row.
#pragma once
#include <cstdint>

#include "frontend/window/picture_area.h"

namespace frontend {

// The window rows a drawing touched: `count` rows from `first` (0 rows when none).
struct WindowRows {
    int first = 0, count = 0;
};

// Draws the window rows of `area` that show picture rows `firstRow` to `lastRow` (of the 720 x 400
// 32-bit picture whose row y is `picture[y]`) into `window`, whose rows are `pitch` pixels apart.
WindowRows drawScaledRows(const uint32_t* const* picture, int firstRow, int lastRow, uint32_t* window, int pitch,
                          const PictureArea& area);

}  // namespace frontend
