/*
 * Keeps a 720 x 400 ARGB picture up to date frame by frame. update first compares what every line
 * shares with the last frame's; any change rebuilds the colour table and redraws every line. It
 * then works out each line's makings, swapping the two makings vectors so that the last frame's
 * stay for comparison, and returns false when nothing changed. A line whose makings were on the
 * last frame takes over the store row that held them, and the others are drawn into free rows that
 * freeRow hands out.
 */
#include "frontend/render/argb_frame.h"

#include <algorithm>
#include <cstring>

#include "frontend/render/rgb.h"

namespace frontend::render {

namespace {
// 81 cells: one more than the screen is wide, so that panning can bring pixels in from the right.
// This matches the cells that renderScanLine fetches.
constexpr int FetchedCells = pc::ScreenColumns + 1;
}  // namespace

// Every store row starts opaque black, and line y starts in store row y, so rows 400 to 799 are
// free until lines move.
ArgbFrame::ArgbFrame()
    : store_(StoreRows * PictureWidth, 0xFF000000u), lineRows_(PictureHeight),
      previousRows_(PictureHeight), lines_(PictureHeight), previousLines_(PictureHeight), cameFrom_(PictureHeight, -1) {
    for (int y = 0; y < PictureHeight; ++y) lineRows_[static_cast<size_t>(y)] = store_.data() + static_cast<size_t>(y) * PictureWidth;
}

// The scan only moves forward from next, and the row taken is marked held, so the next call skips
// it. Within one update, rows are therefore handed out in rising order.
uint32_t* ArgbFrame::freeRow(HeldRows& held, size_t& next) {
    // 400 lines hold at most 400 of the 800 rows: a free one is always found.
    while (held[next]) ++next;
    held[next] = true;
    return store_.data() + next * PictureWidth;
}

// Packs into one array everything whose change alters every line's pixels. The horizontal panning
// register is zeroed because each line carries its own shift; a change of panning alone is then
// found line by line rather than forcing a full redraw.
ArgbFrame::Shared ArgbFrame::sharedMakings(const pc::Vga& vga) {
    Shared shared{};
    uint8_t* out = shared.data();
    std::memcpy(out, vga.attribute.regs, sizeof vga.attribute.regs);
    out[AttributeHorizontalPixelPanning] = 0;
    out += sizeof vga.attribute.regs;
    *out++ = vga.attribute.displayEnabled();
    *out++ = vga.dac.pixelMask;
    // Three bytes per DAC entry, 256 entries, filling the 3 * 256 bytes at the end of Shared.
    for (const pc::Rgb6& c : vga.dac.colours) *out++ = c.r, *out++ = c.g, *out++ = c.b;
    return shared;
}

ArgbFrame::LineMakings ArgbFrame::lineMakings(const pc::Vga& vga, const uint8_t* memory, BlinkPhase phase, int y,
                                              const LineMakings* above) {
    LineMakings line;
    const pc::ScanLineSource source = pc::scanLineSource(vga, y);
    line.firstCell = source.firstCell;
    line.rowScan = source.rowScan;
    line.panShift = source.panShift;
    // Consecutive scan lines of one character row share firstCell. A character row 16 scan lines
    // tall therefore fetches its cells once and copies them 15 times.
    if (above && above->firstCell == source.firstCell) {
        // The same character row as the line above: the same cells.
        std::memcpy(line.cells, above->cells, sizeof line.cells);
        line.blinkHidden = above->blinkHidden;
    } else {
        bool blinking = false;
        for (int column = 0; column < FetchedCells; ++column) {
            const pc::TextCell cell = pc::displayCell(vga, memory, static_cast<uint16_t>(source.firstCell + column));
            line.cells[2 * column] = cell.character;
            line.cells[2 * column + 1] = cell.attribute;
            blinking = blinking || pc::blinks(vga, cell.attribute);
        }
        // Set only when the line holds a blinking cell and characters are in their off phase, so a
        // blink toggle changes the makings of blinking lines only.
        line.blinkHidden = blinking && !phase.charactersOn;
    }
    const pc::Crtc& crtc = vga.crtc;
    if (phase.cursorOn && !crtc.cursorDisabled() && source.rowScan >= crtc.cursorStart() &&
        source.rowScan <= crtc.cursorEnd()) {
        // Taken relative to firstCell as a 16-bit value: a cursor before the line's first cell
        // wraps to a large number and fails the bound, so cursorColumn stays -1.
        const auto column = static_cast<uint16_t>(crtc.cursorLocation() - source.firstCell);
        if (column < FetchedCells) line.cursorColumn = static_cast<int16_t>(column);
    }
    return line;
}

// Tries the guessed and the same row before scanning all 400 rows. The full scan returns the
// lowest matching row, so duplicate lines, such as blank ones, all resolve to the first of them.
int ArgbFrame::lastLineLike(const LineMakings& line, int guess, int same) const {
    for (const int y : {guess, same})
        if (y >= 0 && y < PictureHeight && previousLines_[y] == line) return y;
    for (int y = 0; y < PictureHeight; ++y)
        if (previousLines_[y] == line) return y;
    return -1;
}

// Renders DAC indices and maps them through colours_, which update rebuilds whenever the shared
// makings change.
void ArgbFrame::drawLine(const pc::Vga& vga, const uint8_t* memory, const Font& font, BlinkPhase phase, int y,
                         uint32_t* row) {
    uint8_t indices[PictureWidth];
    renderScanLine(vga, memory, font, phase, y, indices);
    for (int x = 0; x < PictureWidth; ++x) row[x] = colours_[indices[x]];
}

bool ArgbFrame::update(const pc::Vga& vga, const uint8_t* memory, const Font& font, BlinkPhase phase) {
    const Shared shared = sharedMakings(vga);
    // The first update (any_ still false) or any change in what lines share redraws everything,
    // because colours_ or the colour mapping may differ for every line.
    const bool drawAll = !any_ || shared != shared_;
    if (drawAll) {
        shared_ = shared;
        for (int i = 0; i < 256; ++i) {
            const Rgb8 c = rgbOfDacEntry(vga.dac, static_cast<uint8_t>(i));
            colours_[i] = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
        }
    }
    // After the swap, previousLines_ holds the last frame's makings and lines_ is overwritten.
    std::swap(lines_, previousLines_);
    for (int y = 0; y < PictureHeight; ++y) lines_[y] = lineMakings(vga, memory, phase, y, y > 0 ? &lines_[y - 1] : nullptr);
    // Returns before touching the rows, so line() still gives the pixels already held.
    if (!drawAll && lines_ == previousLines_) return false;
    any_ = true;

    // Each line that was on the last frame takes over the row that held it; the others are drawn
    // into rows that no line holds now.
    std::swap(lineRows_, previousRows_);
    // Rebuilt from nothing each update: a store row is free unless a line of this frame claims it,
    // so rows of lines that vanished are reused.
    HeldRows held{};
    firstChanged_ = PictureHeight;
    lastChanged_ = -1;
    drawn_ = 0;
    int shift = 0;  // where the last line came from, relative to it: a scrolled view moves as one
    for (int y = 0; y < PictureHeight; ++y) {
        const int from = drawAll ? -1 : lastLineLike(lines_[y], y + shift, y);
        cameFrom_[static_cast<size_t>(y)] = static_cast<int16_t>(from);
        if (from < 0) continue;
        // Two lines with equal makings can both take the same old row; they then share one store
        // row, whose pixels suit both.
        lineRows_[static_cast<size_t>(y)] = previousRows_[static_cast<size_t>(from)];
        held[static_cast<size_t>(lineRows_[static_cast<size_t>(y)] - store_.data()) / PictureWidth] = true;
        shift = from - y;
        // A line that kept its row is not counted as changed. One that moved is counted, since its
        // pixels are now shown at another y.
        if (from == y) continue;
        firstChanged_ = std::min(firstChanged_, y);
        lastChanged_ = y;
    }
    size_t next = 0;
    for (int y = 0; y < PictureHeight; ++y) {
        // With drawAll every entry is -1 here and held is empty, so all 400 lines are drawn into
        // store rows 0 to 399 in order.
        if (cameFrom_[static_cast<size_t>(y)] >= 0) continue;
        lineRows_[static_cast<size_t>(y)] = freeRow(held, next);
        drawLine(vga, memory, font, phase, y, lineRows_[static_cast<size_t>(y)]);
        ++drawn_;
        firstChanged_ = std::min(firstChanged_, y);
        lastChanged_ = std::max(lastChanged_, y);
    }
    return true;
}

}  // namespace frontend::render
