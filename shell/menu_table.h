// The loaded menu definition: titles, entries, submenu groups and action lines. Written only by
// loadMenuFile, read afterwards by the main menu, the submenus and the actions.
#pragma once
#include <cstdint>

#include "platform/text.h"

constexpr int MaxMenuItems = 32;
constexpr int MaxSubmenuGroups = 10;
constexpr int MaxActionLines = 60;

struct MenuItem {
    BoundedText<1> tag;       // main entry: the letter of its submenu; submenu entry: its group's letter
    BoundedText<48> caption;  // empty or blanks only: a blank row the highlight passes over
};

struct ItemGroup {
    uint16_t first = 0;  // item number of the group's first entry (not recorded for group 0)
    uint16_t last = 0;   // item number of the group's last entry
};

struct ActionLine {
    uint16_t owner = 0;     // item the line belongs to; 0: none, never runs
    BoundedText<75> text;   // the line without its leading blanks; begins with "<"
    bool cut = false;       // the file's line held more than `text` keeps (blanks at its end aside)
};

struct MenuDefinition {
    BoundedText<32> title;
    BoundedText<32> menuTitle;
    MenuItem items[MaxMenuItems + 1];           // 1 to 32; slot 0 is never an entry
    ItemGroup groups[MaxSubmenuGroups + 1];     // 0 is the main menu, 1 to 10 the submenus
    BoundedText<10> submenuLetters;             // byte g: the letter of submenu group g
    ActionLine actions[MaxActionLines + 1];     // 1 to 60, in file order; slot 0 is unused
    int16_t actionCount = 0;                    // action entries counted, END lines included
};

extern MenuDefinition MenuTable;

// Action entry i; entries outside 1 to 60 have no storage and read as blank.
const ActionLine& actionEntry(int i);
