/*
 * Shows a page of text in a popup. A page is a run of consecutive action entries owned by one
 * item, each beginning with "<TXT>". It expands placeholders in at most MaxPageLinesShown of those
 * lines and draws them in a framed, shadowed window. It then waits for a key and puts the screen
 * rows and windows back. Returning the page's last entry lets the caller resume after it.
 */
#include "shell/text_page.h"

#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"
#include "shell/colours.h"
#include "shell/menu_table.h"
#include "shell/placeholders.h"

namespace {

bool continuesPage(int k, uint16_t item) {
    const ActionLine& entry = actionEntry(k);
    // An entry shorter than five characters gives a shorter prefix, so it never matches.
    return entry.owner == item && entry.text.view().substr(0, 5) == "<TXT>";
}

}  // namespace

int lastPageEntry(int first, uint16_t item) {
    int last = first;
    while (continuesPage(last + 1, item)) ++last;
    return last;
}

int showTextPage(int first, uint16_t item) {
    const int last = lastPageEntry(first, item);
    // A page longer than 20 lines shows its first 20, so that its window stays on the screen.
    int n = last - first + 1;
    if (n > MaxPageLinesShown) n = MaxPageLinesShown;

    WindowRect callerWindow, wholeScreen;
    // The whole screen is selected before the overlay rows are saved, and the restore at the end
    // undoes this in reverse order.
    saveWindow(callerWindow);
    setWindow(1, 1, 80, 25);
    saveRows(OverlayRegion);
    saveWindow(wholeScreen);

    // With n = 3 the window's top is row 15 - 2 = 13 and its height is 5, so it covers rows 13 to
    // 17.
    setWindow(5, static_cast<uint8_t>(15 - (n + 2) / 2), 72, static_cast<uint8_t>(n + 2));
    drawShadow();
    clearWindow(0x20, WindowAttr);
    drawFrame("", BlockFrame, 0, FrameAttr);
    for (int r = 1; r <= n; ++r) {
        Text255 line = actionEntry(first + r - 1).text;
        expandPlaceholders(line);
        Text255 shown;
        // Drops the five-character "<TXT>" mark and keeps at most 80 characters; a line shorter
        // than five shows nothing.
        shown.assign(line.view().substr(line.size() < 5 ? line.size() : 5, 80));
        writeAt(2, static_cast<uint8_t>(r), shown, RowAttr);
    }
    paintBackdrop(1, 25, 80, 1);
    writeCentred(25, "Druk op een toets...", StatusAttr);
    readKey();

    restoreWindow(wholeScreen);
    restoreRows(OverlayRegion);
    restoreWindow(callerWindow);
    return last;
}
