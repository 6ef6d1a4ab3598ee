/*
 * Draws framed and shadowed boxes and saves and restores the screen under them. openOverlay saves
 * the current window and centres the box when x or y is 0. It then copies the cells under the box
 * plus room for its shadow into OverlayRegion and clears the box. Callers then use drawShadow and
 * drawFrame. closeOverlay copies the cells back and restores both saved windows. OverlayRegion and
 * the two rectangles are single globals, so each openOverlay is followed by its closeOverlay
 * before another opens.
 */
#include "screen/frames.h"

#include "platform/shared/cell_attr.h"
#include "screen/window.h"

SavedRegion OverlayRegion;
SavedRegion SubmenuRegion;
WindowRect OverlayOuterRect;
WindowRect OverlaySaveRect;

uint8_t shadowColour(uint8_t colour) {
    switch (foregroundOf(colour)) {
    case 1: return 5;
    case 2: return 6;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return 3;
    default: return 0;
    }
}

void drawFrame(const Text255& title, const FrameStyle& style, uint8_t titleAttr, uint8_t frameAttr) {
    BoundedText<63> caption = title;
    const WindowRect& r = currentWindow();
    const int w = r.right - r.left + 1;
    const int h = r.bottom - r.top + 1;
    const auto width = static_cast<uint8_t>(w);
    const auto inner = static_cast<uint8_t>(w - 2);

    fillAt(1, 1, 1, style.topLeft, frameAttr);
    fillAt(2, 1, inner, style.top, frameAttr);
    fillAt(width, 1, 1, style.topRight, frameAttr);
    // The caption is cut to the inner width and centred on the top edge. For example, w = 20 with
    // a 6-byte caption starts at column (20-6)/2+1 = 8.
    if (caption.size() > w - 2) caption.truncate(w - 2);
    if (!caption.empty()) writeAt(static_cast<uint8_t>((w - caption.size()) / 2 + 1), 1, caption, titleAttr);
    for (int row = 2; row <= h - 1; ++row) {
        fillAt(1, static_cast<uint8_t>(row), 1, style.left, frameAttr);
        fillAt(width, static_cast<uint8_t>(row), 1, style.right, frameAttr);
    }
    const auto last = static_cast<uint8_t>(h);
    fillAt(1, last, 1, style.bottomLeft, frameAttr);
    fillAt(2, last, inner, style.bottom, frameAttr);
    fillAt(width, last, 1, style.bottomRight, frameAttr);

    // After drawing, the window shrinks by one cell on each side, so later output and clearing
    // stay inside the frame.
    WindowRect& shrink = currentWindow();
    ++shrink.left;
    ++shrink.top;
    --shrink.right;
    --shrink.bottom;
}

namespace {

// Redraws the cell at 0-based screen position (column, row) in its shadow colours; cells off the
// screen are left alone by the clipping of fillAt.
void shadeCell(int column, int row) {
    const uint16_t cell = readCell(static_cast<uint16_t>(column + 1), static_cast<uint16_t>(row + 1));
    const uint8_t character = static_cast<uint8_t>(cell & 0xFF);
    const uint8_t attr = static_cast<uint8_t>(cell >> 8);
    const uint8_t shaded = cellAttr(shadowColour(backgroundOf(attr)), shadowColour(foregroundOf(attr)));
    fillAt(static_cast<uint8_t>(column + 1), static_cast<uint8_t>(row + 1), 1, character, shaded);
}

}  // namespace

void drawShadow() {
    WindowRect saved;
    saveWindow(saved);
    // The rectangle is kept before the window widens to the whole screen. Otherwise the shadow
    // cells beyond the box would be clipped.
    const WindowRect r = saved;
    setWindow(1, 1, 80, 25);
    // The right shadow is two columns wide, from one row below the box's top down to its bottom. r
    // holds 0-based edges, as shadeCell expects.
    for (int column = r.right + 1; column <= r.right + 2; ++column)
        for (int row = r.top + 1; row <= r.bottom; ++row) shadeCell(column, row);
    // The bottom shadow runs along the row under the box, from two columns in to the end of the
    // right shadow.
    for (int column = r.left + 2; column <= r.right + 2; ++column) shadeCell(column, r.bottom + 1);
    restoreWindow(saved);
}

void saveRows(SavedRegion& region) { copyWindowToBuffer(region.bytes); }

void restoreRows(const SavedRegion& region) { copyBufferToWindow(region.bytes); }

void openOverlay(uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t attr) {
    saveWindow(OverlayOuterRect);
    // A zero coordinate centres the box. For example, w = 30 gives x = (81-30)/2 = 25, and h = 10
    // gives y = (25-10)/2 = 7.
    if (x == 0) x = static_cast<uint8_t>((81 - w) / 2);
    if (y == 0) y = static_cast<uint8_t>((25 - h) / 2);
    // The saved rectangle is two columns wider and one row taller than the box, which takes in the
    // cells drawShadow changes.
    setWindow(x, y, static_cast<uint8_t>(w + 2), static_cast<uint8_t>(h + 1));
    saveRows(OverlayRegion);
    saveWindow(OverlaySaveRect);
    setWindow(x, y, w, h);
    clearWindow(0x20, attr);
}

void closeOverlay() {
    // The saved rectangle is made current first because restoreRows writes into the current
    // window.
    restoreWindow(OverlaySaveRect);
    restoreRows(OverlayRegion);
    restoreWindow(OverlayOuterRect);
}
