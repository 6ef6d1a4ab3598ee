#include "shell/submenu.h"

#include "screen/frames.h"
#include "screen/window.h"
#include "shell/actions.h"
#include "shell/colours.h"
#include "shell/entry_list.h"
#include "shell/menu_table.h"
#include "shell/shell.h"

namespace {

// The submenu group a main entry's tag names: the tag's first position in submenuLetters, 0
// when the tag is empty or not there.
int groupOfTag(const BoundedText<1>& tag) {
    if (tag.empty()) return 0;
    const size_t at = MenuTable.submenuLetters.view().find(static_cast<char>(tag.at(0)));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace

int submenuOf(uint16_t item) {
    const int g = groupOfTag(MenuTable.items[item].tag);
    // A group emptied by a MAIN line in the submenu section has no entries to show: the entry
    // then acts like one without a submenu.
    if (g == 0 || MenuTable.groups[g].last < MenuTable.groups[g].first) return 0;
    return g;
}

void openMainEntry(uint16_t item, BoundedText<48> caption) {
    uint8_t leaveRequested = 0;
    const int g = submenuOf(item);
    if (g == 0) {
        runActions(item, leaveRequested);
        return;
    }
    WindowRect callerWindow, wholeScreen;
    saveWindow(callerWindow);
    setWindow(1, 1, 80, 25);
    saveRows(SubmenuRegion);
    saveWindow(wholeScreen);

    const int first = MenuTable.groups[g].first;
    const int c = MenuTable.groups[g].last - first + 1;
    // Groups of more than 18 entries show 18 rows at a time, so the window stays on the screen.
    const int shown = c < MaxSubmenuRowsShown ? c : MaxSubmenuRowsShown;
    setWindow(11, static_cast<uint8_t>(13 - shown / 2), 58, static_cast<uint8_t>(shown + 4));
    drawShadow();
    clearWindow(0x20, WindowAttr);
    drawFrame("", BlockFrame, 0, FrameAttr);
    Text255 heading = " ";
    heading.append(caption);
    heading.append(" ");
    writeCentred(1, heading, WindowAttr);

    int sel = 1;
    int firstShown = 1;
    while (leaveRequested == 0) {
        firstShown = firstShownFor(sel, firstShown, shown);
        drawEntryRows(first, c, sel, firstShown, shown, 56);
        readKey();
        int step = 0;
        if (LastKey.character == KeyExtended && LastKey.scan == ScanUp) step = -1;
        else if (LastKey.character == KeyExtended && LastKey.scan == ScanDown) step = 1;
        else if (LastKey.character == KeySpace || LastKey.character == KeyEnter)
            runActions(static_cast<uint16_t>(first + sel - 1), leaveRequested);
        else if (LastKey.character == KeyEsc) leaveRequested = 1;
        if (step != 0) sel = stepHighlight(sel, c, step, first);
        // An "<END>" closes the submenu at once, so that the program ends as asked.
        if (QuitFlag) break;
    }

    restoreWindow(wholeScreen);
    restoreRows(SubmenuRegion);
    restoreWindow(callerWindow);
}
