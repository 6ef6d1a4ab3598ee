#include "pc/menu_notes.h"

namespace pc {

namespace {
MenuNoteListener currentListener = nullptr;
}  // namespace

void listenToMenuNotes(MenuNoteListener listener) { currentListener = listener; }

}  // namespace pc

void noteMenu(MenuNote note, int number, std::string_view text) {
    if (pc::currentListener) pc::currentListener(note, number, text);
}
