// What the main menu and the submenus share: rows of entries with one highlighted, the highlight
// stepping with wrap-around over blank entries, and a view of the rows when not all fit.
#pragma once
#include <cstdint>

// The highlight moved by delta (+1 or -1) among entries 1 to count with wrap-around; while the
// newly highlighted entry (item firstItem + sel - 1) is blank the same step is taken again, at
// most 100 more times.
int stepHighlight(int sel, int count, int delta, int firstItem);

// The first entry shown when `shown` rows show a list and entry sel must be among them: the
// view moves as little as it can.
int firstShownFor(int sel, int firstShown, int shown);

// Draws `shown` entry rows from entry firstShown on, on inner rows 3 onward of the current
// window (innerWidth columns wide): a bar from inner column 2 to innerWidth - 1, on the
// highlighted row the markers 0x10 at column 4 and 0x11 at column innerWidth - 3, then the caption
// with a blank on each side, centred. When not all entries are shown, a 0x1E at the last inner
// column of the first row tells of entries above it, a 0x1F on the last row of entries below.
void drawEntryRows(int firstItem, int count, int sel, int firstShown, int shown, uint8_t innerWidth);
