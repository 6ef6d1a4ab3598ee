// Frames, shadows and saved screen regions.
#pragma once
#include <cstdint>

#include "platform/console.h"
#include "platform/text.h"

// The eight characters of a window frame: top-left, top, top-right, left, right, bottom-left,
// bottom, bottom-right.
struct FrameStyle {
    uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};
// Full blocks, an upper half block along the top and a lower half block along the bottom.
constexpr FrameStyle BlockFrame{0xDB, 0xDF, 0xDB, 0xDB, 0xDB, 0xDB, 0xDC, 0xDB};
// The double-line box.
constexpr FrameStyle DoubleFrame{0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};

// The cells of one window, row after row, each row as wide as the window, each cell as character
// then attribute. 2000 cells hold the whole screen.
struct SavedRegion {
    uint8_t bytes[4000];
};
extern SavedRegion OverlayRegion;
extern SavedRegion SubmenuRegion;
// Kept by openOverlay for closeOverlay: the window current before it, and the rectangle saved.
extern WindowRect OverlayOuterRect;
extern WindowRect OverlaySaveRect;

// A colour as it looks in a shadow (1 → 5, 2 → 6, 11-15 → 3, all others → 0).
uint8_t shadowColour(uint8_t colour);

void drawFrame(const Text255& title, const FrameStyle& style, uint8_t titleAttr, uint8_t frameAttr);
void drawShadow();
void saveRows(SavedRegion& region);
void restoreRows(const SavedRegion& region);
void openOverlay(uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t attr);
void closeOverlay();
