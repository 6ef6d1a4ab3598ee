/*
 * Moves and draws the highlight of a scrolling menu list. Entry sel is 1-based within the menu and
 * stands for MenuTable item firstItem+sel-1. stepHighlight moves with wrap-around past blank
 * captions. firstShownFor scrolls the visible slice so the highlight stays in it. drawEntryRows
 * paints that slice from row 3, with up and down arrows in the right column when entries lie
 * beyond it.
 */
#include "shell/entry_list.h"

#include "screen/window.h"
#include "shell/colours.h"
#include "shell/menu_table.h"
#include "shell/text_ops.h"

namespace {

bool isBlankEntry(int item) {
    if (item < 1 || item > MaxMenuItems) return true;
    return trimBlanks(MenuTable.items[item].caption).empty();
}

int wrapped(int sel, int count) {
    if (sel < 1) return count;
    if (sel > count) return 1;
    return sel;
}

}  // namespace

int stepHighlight(int sel, int count, int delta, int firstItem) {
    sel = wrapped(sel + delta, count);
    // The loop stops after 100 steps, so a list of blank entries still returns, then with a blank
    // entry selected.
    for (int again = 0; again < 100 && isBlankEntry(firstItem + sel - 1); ++again) sel = wrapped(sel + delta, count);
    return sel;
}

int firstShownFor(int sel, int firstShown, int shown) {
    if (sel < firstShown) return sel;
    // For example, shown = 5, firstShown = 1 and sel = 7 give 3, which shows entries 3 to 7.
    if (sel > firstShown + shown - 1) return sel - shown + 1;
    return firstShown;
}

void drawEntryRows(int firstItem, int count, int sel, int firstShown, int shown, uint8_t innerWidth) {
    for (int r = firstShown; r < firstShown + shown && r <= count; ++r) {
        const auto row = static_cast<uint8_t>(r - firstShown + 3);
        const uint8_t attr = r == sel ? HighlightAttr : RowAttr;
        fillAt(2, row, static_cast<uint8_t>(innerWidth - 2), 0x20, attr);
        if (r == sel) {
            // The highlighted row gets a marker character on each side of its caption.
            fillAt(4, row, 1, 0x10, attr);
            fillAt(static_cast<uint8_t>(innerWidth - 3), row, 1, 0x11, attr);
        }
        Text255 caption = " ";
        caption.append(MenuTable.items[firstItem + r - 1].caption);
        caption.append(" ");
        writeCentred(row, caption, attr);
    }
    if (shown >= count) return;
    // The arrows appear only when the list is longer than the window: one at row 3 with entries
    // above, and one at the last shown row with entries below.
    fillAt(innerWidth, 3, 1, firstShown > 1 ? 0x1E : 0x20, WindowAttr);
    fillAt(innerWidth, static_cast<uint8_t>(shown + 2), 1, firstShown + shown - 1 < count ? 0x1F : 0x20, WindowAttr);
}
