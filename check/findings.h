// What the checker found, line by line: the listener to the menu program's notes, which turns
// each into a message in the program's own language, tied to the line of the menu file it is
// about.
#pragma once
#include <string>
#include <string_view>

#include "platform/menu_notes.h"

namespace check {

// Takes one note (the listener given to pc::listenToMenuNotes).
void takeNote(MenuNote note, int number, std::string_view text);

// A finding about a line of the file (0: the file as a whole).
void addFinding(int line, std::string message);
// The line that the action entry came from, 0 when unknown.
int lineOfAction(int entry);

// True when the program would refuse the file.
bool refused();
// Writes the findings in the order of the file as "FILE:LINE: message" lines (a finding about
// the whole file without LINE) to standard output; returns their number.
int writeFindings(const std::string& fileName);

}  // namespace check
