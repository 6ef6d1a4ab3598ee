/*
 * Passes each menu note, and each change of listener, on to the menu notes of the one machine.
 */
#include "pc/menu_notes.h"

#include "pc/machine.h"
#include "platform/menu_notes.h"

namespace pc {

void listenToMenuNotes(MenuNoteListener listener) { machine().menuNotes.listen(listener); }

}  // namespace pc

// machine() builds that machine on its first call.
void noteMenu(MenuNote note, int number, std::string_view text) { pc::machine().menuNotes.note(note, number, text); }
