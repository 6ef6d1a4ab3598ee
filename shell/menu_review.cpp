#include "shell/menu_review.h"

#include "platform/menu_notes.h"
#include "platform/shared/upper_copy.h"
#include "shell/actions.h"
#include "shell/command_runner.h"
#include "shell/menu_table.h"
#include "shell/placeholders.h"
#include "shell/submenu.h"
#include "shell/text_ops.h"
#include "shell/text_page.h"

namespace {

constexpr const char* Placeholders[] = {"[SRC]", "[DST]", "[DST_DRIVE]", "[SRC_DRIVE]"};

bool isPlaceholder(const Text255& word) {
    for (const char* placeholder : Placeholders)
        if (word == placeholder) return true;
    return false;
}

bool wordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Written as a placeholder is: capitals (digits and underscores besides), one at least.
bool writtenInCapitals(std::string_view word) {
    bool capital = false;
    for (char c : word) {
        if (c >= 'a' && c <= 'z') return false;
        capital = capital || (c >= 'A' && c <= 'Z');
    }
    return capital;
}

// Bracketed words that the expansion left as written and that look meant as placeholders: a
// placeholder in another letter case, or a word in capitals that is none.
void notePlaceholdersLeft(int i, const Text255& expanded) {
    const std::string_view text = expanded.view();
    for (size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && wordByte(text[end])) ++end;
        if (end == at + 1 || end >= text.size() || text[end] != ']') continue;
        Text255 word;
        word.assign(text.substr(at, end - at + 1));
        if (writtenInCapitals(word.view()) || isPlaceholder(upperCopy(word))) noteMenu(MenuNote::PlaceholderLeft, i, word.view());
    }
}

// A page as the walk shows it: each line expanded, the lines past the first 20 not shown.
int reviewPage(int first, uint16_t item) {
    const int last = lastPageEntry(first, item);
    for (int m = first; m <= last; ++m) {
        if (m - first == MaxPageLinesShown) {
            noteMenu(MenuNote::PageLinesNotShown, m);
            break;
        }
        Text255 line = actionEntry(m).text;
        if (expandPlaceholders(line)) noteMenu(MenuNote::TextTooLongExpanded, m);
        notePlaceholdersLeft(m, line);
        noteMenu(MenuNote::PageLineShown, m, line.view());
    }
    return last;
}

void reviewCommand(int i, const Text255& argument) {
    if (actionEntry(i).cut) {
        noteMenu(MenuNote::CommandCut, i);
        return;
    }
    Text255 command;
    if (!expandCommand(argument, true, command)) {
        noteMenu(MenuNote::CommandTooLong, i);
        return;
    }
    notePlaceholdersLeft(i, command);
    noteMenu(MenuNote::CommandToRun, i, command.view());
}

// Action entry i as the walk of item meets it; returns the last entry it uses (a page uses
// several). An "<END>" or "<ESC>" ends the walk: stop becomes that word.
int reviewAction(int i, uint16_t item, bool inSubmenu, Text255& stop) {
    Text255 word;
    Text255 argument;
    splitActionEntry(i, word, argument);
    if (word == "<TXT>") return reviewPage(i, item);
    if (word == "<END>" || word == "<ESC>") {
        if (word == "<ESC>" && !inSubmenu) noteMenu(MenuNote::EscOutsideSubmenu, i);
        stop = word;
    } else if (word == "<CMD>" || word == "<DOS>") {
        reviewCommand(i, argument);
    } else {
        noteMenu(MenuNote::UnknownActionWord, i, word.empty() ? actionEntry(i).text.view() : word.view());
    }
    return i;
}

// The walk of the action lines that item runs when it is chosen. A main entry that opens a
// submenu runs none of its own.
void reviewEntry(uint16_t item, bool inSubmenu) {
    const bool opensSubmenu = !inSubmenu && submenuOf(item) != 0;
    const int count = MenuTable.actionCount < MaxActionLines ? MenuTable.actionCount : MaxActionLines;
    Text255 stop;
    bool hasActions = false;
    for (int i = 1; i <= count; ++i) {
        if (actionEntry(i).owner != item) continue;
        hasActions = true;
        if (opensSubmenu) noteMenu(MenuNote::ActionOfSubmenuOwner, i);
        else if (!stop.empty()) noteMenu(MenuNote::ActionAfterStop, i, stop.view());
        else i = reviewAction(i, item, inSubmenu, stop);
    }
    // A blank entry is a gap between others that the highlight passes over.
    const bool blank = trimBlanks(MenuTable.items[item].caption).empty();
    if (!hasActions && !opensSubmenu && !blank) noteMenu(MenuNote::EntryWithoutActions, item);
}

bool submenuOpened(int g) {
    for (uint16_t n = 1; n <= MenuTable.groups[0].last; ++n)
        if (submenuOf(n) == g) return true;
    return false;
}

}  // namespace

void reviewMenuTable() {
    for (uint16_t n = 1; n <= MenuTable.groups[0].last; ++n) {
        const BoundedText<1>& tag = MenuTable.items[n].tag;
        if (!tag.empty() && submenuOf(n) == 0) noteMenu(MenuNote::TagOpensNoSubmenu, n, tag.view());
        reviewEntry(n, false);
    }
    for (int g = 1; g <= MaxSubmenuGroups && MenuTable.groups[g].first != 0; ++g) {
        if (MenuTable.groups[g].last < MenuTable.groups[g].first) continue;
        if (!submenuOpened(g)) noteMenu(MenuNote::SubmenuNotOpened, g);
        for (int n = MenuTable.groups[g].first; n <= MenuTable.groups[g].last; ++n)
            reviewEntry(static_cast<uint16_t>(n), true);
    }
}
