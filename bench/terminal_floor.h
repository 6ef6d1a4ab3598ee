// The floor of a terminal update: a count of bytes that no writer can go below when it brings a
// terminal showing one picture to another (or to a picture from a terminal showing nothing known).
//
// Every cell whose look changes must be written; the cells that look alike are those of
// frontend/terminal/cell_looks.h (a blank or full block shows one colour, a half block in A on B
// is the opposite half block in B on A). The floor is the sum of three parts:
// - glyphs: each such cell's glyph in UTF-8, in its cheapest form that looks alike and that the
//   writer may send (a blank as a space: 1 byte; a full block as a full block and a half block
//   either way up: 3 bytes; a blank is never sent as a full block nor a full block as a blank);
// - steps: after the last write of a cell, something must come before the next glyph when the
//   next glyph cannot simply follow it: at the end of a run of such cells on a row (the cursor
//   must be moved, at least 1 byte), and where a cell's right neighbour needs colours that no one
//   pen shares with it (a pen change, a move elsewhere, or a glyph that is written again later:
//   at least 1 byte). With the cursor's place not known, the first glyph needs an absolute
//   position, at least "ESC [ H", 3 bytes;
// - colours: cells no one pen (foreground, background, blink) can write need a pen each; a greedy
//   packing of such cells gives a number of pens any writer needs. Each pen is set by a sequence
//   (except the first when the terminal's colours are known, which may already be it) of at
//   least "ESC [", "m" and one colour parameter; and each colour that shows is named at least
//   once (but for two, when the terminal's colours are known). Colour parameters are counted at
//   their shortest in the depth ("38;2;0;0;0" is 10 bytes, "38;5;16" 7, "30" 2); separators are
//   not counted.
// A step at a colour boundary may be one of the pen changes: the floor takes the split between
// the two that costs least. The real least is higher (moves of one byte do not go everywhere);
// the floor is what no order of writing can beat.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/common/cp437.h"
#include "frontend/terminal/cell_looks.h"
#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/colour.h"

struct FloorParts {
    size_t glyphs = 0, steps = 0, colours = 0;
    size_t total() const { return glyphs + steps + colours; }
};

// `from` null: a terminal that shows nothing known.
inline FloorParts floorOf(const frontend::TerminalPicture* from, const frontend::TerminalPicture& to,
                          frontend::ColourDepth depth) {
    using namespace frontend;
    FloorParts floor;
    auto nameBytes = [depth](Rgb8 c) {
        std::string fg, bg;
        appendColourParameters(fg, false, c, depth);
        appendColourParameters(bg, true, c, depth);
        return std::min(fg.size(), bg.size());
    };
    std::vector<Rgb8> visible;
    // Cells that need a pen of their own: no pen can write two of them.
    std::vector<PenChoices> packed;
    auto shareAPen = [](const PenChoices& a, const PenChoices& b) {
        auto writes = [](const PenChoices& c, const Pen& pen) {
            if (c.single) return c.block ? c.colour == pen.foreground && !pen.blink : c.colour == pen.background;
            for (int i = 0; i < c.count; ++i)
                if (c.pens[i] == pen) return true;
            return false;
        };
        // Cells of one colour each can share a pen: a blank and a full block (one as background,
        // one as foreground), or two of a kind in one colour.
        if (a.single || b.single) {
            if (a.single && b.single) return a.block != b.block || a.colour == b.colour;
            const PenChoices& other = a.single ? b : a;
            const PenChoices& single = a.single ? a : b;
            for (int i = 0; i < other.count; ++i)
                if (writes(single, other.pens[i])) return true;
            return false;
        }
        for (int i = 0; i < a.count; ++i)
            if (writes(b, a.pens[i])) return true;
        return false;
    };
    int runs = 0;
    size_t boundaries = 0;
    for (int row = 0; row < pc::ScreenRows; ++row) {
        bool inRun = false;
        PenChoices previous;
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const TerminalCell& cell = to.cells[row][column];
            const bool write = !from || !sameLook(from->cells[row][column], cell);
            const PenChoices choices = penChoicesOf(cell);
            if (write && inRun && !shareAPen(previous, choices)) ++boundaries;
            if (write && !inRun) ++runs;
            inRun = write;
            previous = choices;
            if (!write) continue;
            char utf8[4];
            floor.glyphs += choices.single && !choices.block ? 1 : static_cast<size_t>(utf8OfCp437(cell.character, utf8));
            const TerminalCell look = lookOf(cell);
            for (Rgb8 c : {look.foreground, look.background}) {
                // A blank's foreground does not show, nor a full block's background.
                if (choices.single && c == (choices.block ? look.background : look.foreground)) continue;
                if (std::find(visible.begin(), visible.end(), c) == visible.end()) visible.push_back(c);
            }
            if (std::none_of(packed.begin(), packed.end(), [&](const PenChoices& p) { return shareAPen(p, choices); }))
                packed.push_back(choices);
        }
    }
    const size_t runSteps = runs > 0 ? static_cast<size_t>(runs - 1) + (from ? 0 : 3) : 0;
    const size_t sequences = packed.size() - (from && !packed.empty() ? 1 : 0);
    std::vector<size_t> names;
    for (Rgb8 c : visible) names.push_back(nameBytes(c));
    std::sort(names.begin(), names.end());
    // The terminal's colours, when known, may already be two of them.
    if (from) names.resize(names.size() > 2 ? names.size() - 2 : 0);
    size_t shortest = names.empty() ? 2 : names.front(), named = 0;
    for (size_t n : names) named += n;
    auto colourBytes = [&](size_t n) { return n > 0 ? 3 * n + std::max(n * shortest, named) : 0; };
    // x of the boundary steps are pen changes; the rest cost a byte each.
    size_t best = SIZE_MAX, bestX = 0;
    for (size_t x = 0; x <= boundaries; ++x) {
        const size_t bytes = (boundaries - x) + colourBytes(std::max(sequences, x));
        if (bytes < best) best = bytes, bestX = x;
    }
    floor.steps = runSteps + (boundaries - bestX);
    floor.colours = colourBytes(std::max(sequences, bestX));
    return floor;
}
