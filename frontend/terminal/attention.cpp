/*
 * Works out where the user's attention is on each new text screen. place() has to see every screen
 * in order: it stamps each cell with the change in which it last changed, then takes an enclosed
 * band, else any band, whose cells changed latest, else the newest text, else the place kept in
 * column_ and row_.
 */
#include "frontend/terminal/attention.h"

#include <initializer_list>

#include "frontend/terminal/highlight_bands.h"

namespace frontend {

bool Attention::place(const pc::DisplayedText& text, const uint8_t (&backgrounds)[pc::ScreenRows][pc::ScreenColumns],
                      int& column, int& row) {
    // A change after a screen that stood still begins a new one: the cells a program draws over
    // a few frames before it waits count as one change.
    bool changes = changes_ == 0;
    for (int r = 0; r < pc::ScreenRows && !changes; ++r)
        for (int c = 0; c < pc::ScreenColumns && !changes; ++c) changes = !(text.cells[r][c] == last_[r][c]);
    // A change is counted only at the first differing screen after a still one. With changes_ at 3
    // after a still screen, a differing screen makes it 4, and the differing screens that follow
    // keep it at 4.
    if (changes && !changing_) ++changes_;
    changing_ = changes;
    uint8_t characters[pc::ScreenRows][pc::ScreenColumns];
    uint32_t newest = 0;
    for (int r = 0; r < pc::ScreenRows; ++r)
        for (int c = 0; c < pc::ScreenColumns; ++c) {
            const pc::TextCell& cell = text.cells[r][c];
            characters[r][c] = cell.character;
            // While the first change lasts, every cell is stamped, so no cell is left with the
            // zero stamp.
            if (changes_ == 1 || !(cell == last_[r][c])) changed_[r][c] = changes_;
            last_[r][c] = cell;
            if (changed_[r][c] > newest) newest = changed_[r][c];
        }
    auto firstText = [&](int r, int from, int to) {
        for (int c = from; c <= to; ++c)
            if (isTextCharacter(characters[r][c])) return c;
        // A band without a text character places the cursor at its first column.
        return from;
    };
    Bands bands;
    findBands(characters, backgrounds, bands);
    for (const bool enclosed : {true, false}) {
        const Band* chosen = nullptr;
        uint32_t chosenChange = 0;
        for (int i = 0; i < bands.count; ++i) {
            const Band& band = bands.list[i];
            if (band.enclosed != enclosed) continue;
            uint32_t change = 0;
            for (int c = band.first; c <= band.last; ++c)
                if (changed_[band.row][c] > change) change = changed_[band.row][c];
            // The test is strictly greater, so of bands with equal changes the one earlier in the
            // list is kept.
            if (!chosen || change > chosenChange) chosen = &band, chosenChange = change;
        }
        if (chosen) {
            row_ = chosen->row;
            column_ = firstText(row_, chosen->first, chosen->last);
            column = column_, row = row_;
            return true;
        }
    }
    // Rows are searched from the bottom up, each from the left.
    for (int r = pc::ScreenRows; r-- > 0;)
        for (int c = 0; c < pc::ScreenColumns; ++c)
            if (changed_[r][c] == newest && isTextCharacter(characters[r][c])) {
                row_ = r, column_ = c;
                column = column_, row = row_;
                return true;
            }
    column = column_, row = row_;
    // row_ stays -1 until a place is first found, so this returns false until then.
    return row_ >= 0;
}

}  // namespace frontend
