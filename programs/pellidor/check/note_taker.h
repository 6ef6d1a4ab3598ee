// The listener to the menu program's notes about its menu file: it turns each note into a
// finding in the program's own language, tied to the line of the menu file it is about, and
// looks on the host at the files and commands of the lines the program would show or run.
#pragma once
#include <string_view>

#include "pc/menu_notes/menu_notes.h"
#include "platform/menu_notes.h"
#include "programs/pellidor/check/findings.h"
#include "shell/menu_table.h"

namespace check {

class NoteTaker : public pc::MenuNoteListener {
public:
    explicit NoteTaker(Findings& findings) : findings_(findings) {}

    void note(MenuNote note, int number, std::string_view text) override;

private:
    // Notes about the line read last; false for a note of another kind.
    bool takeReadingNote(MenuNote note, int number, std::string_view text);
    // Notes about the loaded table, each about an entry, an action entry or a group.
    void takeTableNote(MenuNote note, int number, std::string_view text);

    Findings& findings_;
    // The line read last, and where the entries, action entries and groups came from.
    int currentLine_ = 0;
    int itemLines_[MaxMenuItems + 1] = {};
    int actionLines_[MaxActionLines + 1] = {};
    int groupLines_[MaxSubmenuGroups + 1] = {};
};

}  // namespace check
