// Where the user's attention is on the screen, for the terminal's cursor: screen readers and
// braille displays follow the cursor, and the programs hide theirs by putting it off the screen.
// The display knows nothing of menus, so the place is read from the picture, by one rule:
// 1. the VGA's own cursor, where it shows on the screen (the caller takes that one);
// 2. else a highlight: of the enclosed bands (highlight_bands.h: a highlight bar, a chosen
//    button), the one whose cells changed last; of several, the first in reading order (a change
//    is what the screens show from one that stood still to the next that stands still: what a
//    program draws over a few frames before it waits for a key);
// 3. else a bar along the screen's edge (a status row), chosen the same way;
// 4. else the newest text: of the cells that changed last, the lowest row with a letter or digit
//    (a text page waits at its prompt below its text);
// 5. else where it was.
// The place is the first letter or digit of that band or row. So the cursor stands on the
// highlighted entry, on the chosen button, at a page's prompt, and on a viewer's status row, and
// moves only when the choice does.
#pragma once
#include <cstdint>

#include "pc/vga/display.h"

namespace frontend {

class Attention {
public:
    // The place in a screen of characters and background looks (backgroundLooks), given the
    // screens before it; false when there is none.
    bool place(const pc::DisplayedText& text, const uint8_t (&backgrounds)[pc::ScreenRows][pc::ScreenColumns], int& column,
               int& row);

private:
    pc::TextCell last_[pc::ScreenRows][pc::ScreenColumns];
    uint32_t changed_[pc::ScreenRows][pc::ScreenColumns] = {};  // the change in which each cell last changed
    uint32_t changes_ = 0;   // changes counted: screens that differ from the one before, after one that did not
    bool changing_ = false;  // the last screen differed from the one before it
    int column_ = -1, row_ = -1;
};

}  // namespace frontend
