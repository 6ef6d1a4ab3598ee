/*
 * Draws the title box and the main menu window, then runs the main menu's key loop over group 0 of
 * MenuTable, whose entries are items 1 to groups[0].last. Each turn redraws the rows, moving the
 * view with firstShownFor so that the highlight stays visible, and hands a chosen entry to
 * openMainEntry. The loop ends once QuitFlag is set, either by the quit question or by an action.
 */
#include "shell/main_menu.h"

#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"
#include "shell/colours.h"
#include "shell/dialog.h"
#include "shell/entry_list.h"
#include "shell/menu_table.h"
#include "shell/shell.h"
#include "shell/submenu.h"

namespace {

// The first main entry shown when the menu has more entries than rows.
int MainFirstShown = 1;

int mainEntryCount() { return MenuTable.groups[0].last; }

// The row count is capped at MaxMainRowsShown, so 20 entries show 16 rows and 5 entries show 5.
int mainRowsShown() { return mainEntryCount() < MaxMainRowsShown ? mainEntryCount() : MaxMainRowsShown; }

}  // namespace

void drawTitleBox() {
    setWindow(22, 3, 36, 3);
    drawShadow();
    clearWindow(0x20, TitleBoxAttr);
    drawFrame("", BlockFrame, 0, FrameAttr);
    writeCentred(1, MenuTable.title, WindowAttr);
}

void drawMainWindow() {
    const int n = mainRowsShown();
    // The window is centred on row 13: 16 rows give top row 5 and a height of 20, leaving room for
    // the frame and heading around the rows.
    setWindow(14, static_cast<uint8_t>(13 - n / 2), 52, static_cast<uint8_t>(n + 4));
    drawShadow();
    clearWindow(0x20, WindowAttr);
    drawFrame("", BlockFrame, 0, FrameAttr);
    Text255 heading = " ";
    heading.append(MenuTable.menuTitle);
    heading.append(" ");
    writeCentred(1, heading, WindowAttr);
}

void runMainMenu() {
    const int n = mainEntryCount();
    while (!QuitFlag) {
        showMenuHint();
        // The view is recomputed before every draw, because the last key may have moved the
        // highlight.
        MainFirstShown = firstShownFor(MainSelection, MainFirstShown, mainRowsShown());
        // The inner width of 50 is the window's 52 columns less the two frame columns.
        drawEntryRows(1, n, MainSelection, MainFirstShown, mainRowsShown(), 50);
        readKey();
        // A menu without entries has nothing to move to or choose; only Esc means something.
        if (LastKey.character == KeyExtended && LastKey.scan == ScanUp && n > 0)
            MainSelection = static_cast<uint16_t>(stepHighlight(MainSelection, n, -1, 1));
        else if (LastKey.character == KeyExtended && LastKey.scan == ScanDown && n > 0)
            MainSelection = static_cast<uint16_t>(stepHighlight(MainSelection, n, 1, 1));
        else if ((LastKey.character == KeyEnter || LastKey.character == KeySpace) && n > 0)
            openMainEntry(MainSelection, MenuTable.items[MainSelection].caption);
        else if (LastKey.character == KeyEsc)
            askQuit();
    }
}
