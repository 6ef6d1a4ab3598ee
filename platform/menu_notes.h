// What the menu program passes over in silence, cuts short or refuses in its menu file, told as
// notes to whoever listens: the checker of menu files (`pellidor --check`). The menu program
// itself has no listener, and a note then changes nothing.
#pragma once
#include <cstdint>
#include <string_view>

enum class MenuNote : uint8_t {
    // While the file is read, about the line read last.
    LineRead,               // number: the line's length in the file; past 255 the rest is skipped
    WordIgnored,            // text: the line; neither MAIN, SUB nor END
    KeyIgnored,             // text: the key; no key the program knows
    MainKeyInSubmenus,      // text: the key; a MENU_ key after SUB
    SubmenuKeyInMain,       // text: the key; a SUBMENU_ key before SUB
    TitleCut,               // number: the value's length before the cut
    MenuTitleCut,           // number: the same
    CaptionCut,             // number: the same
    ActionCut,              // number: the same
    TagLonger,              // text: the key; bytes after its letter do not count
    SubmenuWithoutLetter,   // a SUBMENU_ key without a letter
    EntriesEmptied,         // number: the entries a MAIN line empties
    ActionWithoutEntry,     // an action line before the first entry
    EntryAdded,             // number: the item the line made
    ActionStored,           // number: the action entry the line made
    GroupStarted,           // number: the submenu group the line began
    Refused,                // text: the message the program ends with
    // After loading, about entries, action entries and groups named by their number.
    TagOpensNoSubmenu,      // number: the main entry
    SubmenuNotOpened,       // number: the group
    EntryWithoutActions,    // number: the item
    UnknownActionWord,      // number: the action entry; text: its command word, or its text
    EscOutsideSubmenu,      // number: the action entry
    ActionAfterStop,        // number: the action entry; text: the "<END>" or "<ESC>" before it
    ActionOfSubmenuOwner,   // number: the action entry of a main entry that opens a submenu
    PageLinesNotShown,      // number: the page's first action entry that is not shown
    TextTooLongExpanded,    // number: the page line's action entry, cut at 255 bytes once expanded
    CommandTooLong,         // number: the action entry, whose command does not fit once expanded
    CommandCut,             // number: the action entry, whose command its line's cut shortened
    PlaceholderLeft,        // number: the action entry; text: the bracketed word left as written
    PageLineShown,          // number: the action entry; text: the line as the page shows it
    CommandToRun,           // number: the action entry; text: the command as it is run
};

// Tells the note to the listener, if there is one.
void noteMenu(MenuNote note, int number, std::string_view text = {});
