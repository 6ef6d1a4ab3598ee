// The picture as 0xAARRGGBB pixels, kept from frame to frame and brought up to date by drawing only
// the scan lines that changed. Each scan line is made of its source (first cell, row scan, panning),
// the 81 cells it fetches and the cursor on it; a line whose makings were on some line of the last
// frame is that line's pixels (a view scrolled by a scan line draws one line, not 400), any other
// is drawn and turned into pixels through a table of the 256 DAC colours. What every line shares
// (the attribute controller's colours, the DAC, the blink phase of characters) draws all of them
// again when it changes. The lines' pixels lie in a store of twice as many rows, and a line that
// moved takes over the row that held it: a glide copies no pixels.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/render/font.h"
#include "frontend/render/picture.h"
#include "pc/vga/display.h"
#include "pc/vga/vga.h"

namespace frontend::render {

class ArgbFrame {
public:
    ArgbFrame();

    // Brings the pixels up to the display state given (`memory` is the PC's whole memory). False
    // when the picture is the one already held: nothing to show.
    bool update(const pc::Vga& vga, const uint8_t* memory, const Font& font, BlinkPhase phase);

    // The pixels of line y, 720 of them.
    const uint32_t* line(int y) const { return lineRows_[static_cast<size_t>(y)]; }
    // The 400 lines' pixels, each where line(y) is.
    const uint32_t* const* lines() const { return lineRows_.data(); }
    // The rows whose pixels the last update changed: firstChanged() to lastChanged(), inclusive.
    int firstChanged() const { return firstChanged_; }
    int lastChanged() const { return lastChanged_; }
    // How many of those were drawn, not taken from another row (the rest moved).
    int drawnLines() const { return drawn_; }
    // Where the last update took row y from: the row of the frame before whose pixels it holds
    // (y itself when it did not change), or -1 when it was drawn.
    int cameFrom(int y) const { return cameFrom_[static_cast<size_t>(y)]; }

    // What a scan line is made of.
    struct LineMakings {
        uint16_t firstCell = 0;
        uint8_t rowScan = 0;
        uint8_t panShift = 0;
        int16_t cursorColumn = -1;  // the fetched cell the cursor covers on this line, or -1
        bool blinkHidden = false;   // blinking characters on this line are in their off phase
        uint8_t cells[2 * (pc::ScreenColumns + 1)] = {};  // character and attribute of each fetched cell
        // The cells compared as one block of memory (a member-wise comparison goes byte by byte).
        bool operator==(const LineMakings& other) const {
            return firstCell == other.firstCell && rowScan == other.rowScan && panShift == other.panShift &&
                   cursorColumn == other.cursorColumn && blinkHidden == other.blinkHidden &&
                   std::memcmp(cells, other.cells, sizeof cells) == 0;
        }
    };

private:
    // Where the last frame had a line made like `line`, trying `guess` and then `same` first; -1 if
    // nowhere.
    int lastLineLike(const LineMakings& line, int guess, int same) const;
    void drawLine(const pc::Vga& vga, const uint8_t* memory, const Font& font, BlinkPhase phase, int y, uint32_t* row);

    // The store's rows, and which of them a line holds now.
    static constexpr size_t StoreRows = 2 * PictureHeight;
    using HeldRows = std::array<bool, StoreRows>;
    // A row of the store that no line holds now, from `next` on, for a line to be drawn into.
    uint32_t* freeRow(HeldRows& held, size_t& next);

    std::vector<uint32_t> store_;              // 2 x 400 rows of pixels
    std::vector<uint32_t*> lineRows_, previousRows_;  // each line's row of the store
    std::vector<LineMakings> lines_, previousLines_;
    std::vector<int16_t> cameFrom_;
    // What every line shares: the attribute controller's registers but the panning (each line has
    // its own shift), whether it sends the palette, the DAC's pixel mask and colours.
    using Shared = std::array<uint8_t, pc::AttributeController::RegisterCount + 2 + 3 * 256>;
    static Shared sharedMakings(const pc::Vga& vga);
    // The makings of scan line y; `above`, the line above's, lends its cells when it has the same.
    static LineMakings lineMakings(const pc::Vga& vga, const uint8_t* memory, BlinkPhase phase, int y,
                                   const LineMakings* above);
    Shared shared_{};  // as of the last frame
    uint32_t colours_[256] = {};
    bool any_ = false;
    int firstChanged_ = 0, lastChanged_ = -1, drawn_ = 0;
};

}  // namespace frontend::render
