// The action lines of a chosen entry: the walk and the meaning of each command word.
#pragma once
#include <cstdint>

#include "platform/text.h"

// Walks the action entries that belong to item and carries out each: a text page, the end of
// the program, leaving the submenu, or a command. leaveRequested is the caller's flag, set by
// "<ESC>". WindowRect and every screen cell are as they were when it returns.
void runActions(uint16_t item, uint8_t& leaveRequested);
// The parts of action entry i: its command word up to the first ">", upper-cased (empty without
// one), and the argument after it (at most 80 bytes).
void splitActionEntry(int i, Text255& word, Text255& argument);
