/*
 * Defines the single MenuTable and a bounded reader of its action lines.
 */
#include "shell/menu_table.h"

MenuDefinition MenuTable;

const ActionLine& actionEntry(int i) {
    static const ActionLine Blank;
    if (i < 1 || i > MaxActionLines) return Blank;
    return MenuTable.actions[i];
}
