// The listener to the notes of the menu program about its menu file (platform/menu_notes.h).
#pragma once
#include <string_view>

#include "platform/menu_notes.h"

namespace pc {

using MenuNoteListener = void (*)(MenuNote note, int number, std::string_view text);

// From now on each note goes to the listener; nullptr: to nobody, as in the menu program.
void listenToMenuNotes(MenuNoteListener listener);

}  // namespace pc
