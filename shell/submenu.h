// Choosing a main entry: its submenu, or its own action lines when it has none.
#pragma once
#include <cstdint>

#include "platform/text.h"

// The most entry rows a submenu window shows: with 18 its window reaches screen row 25. A longer
// group scrolls its rows under the highlight.
constexpr int MaxSubmenuRowsShown = 18;

// The submenu group main entry item opens: the first group of its tag's letter, 0 when its tag
// names none or that group has no entries left.
int submenuOf(uint16_t item);
// Opens the submenu of main entry item (headed by its caption), or runs the entry's actions
// when its tag names no submenu group. WindowRect and the screen are as before when it returns.
void openMainEntry(uint16_t item, BoundedText<48> caption);
