// The listener to the notes of the menu program about its menu file (platform/menu_notes.h).
#pragma once
#include <cstdint>
#include <string_view>

// platform/menu_notes.h: declared here as well, so that the host side (the checker of menu files)
// can listen without seeing the programs' platform.
enum class MenuNote : uint8_t;

namespace pc {

// Who hears the menu program's notes.
class MenuNoteListener {
public:
    virtual void note(MenuNote note, int number, std::string_view text) = 0;

protected:
    ~MenuNoteListener() = default;
};

class MenuNotes {
public:
    // Power-on: nobody listens, as in the menu program.
    void power() { listener_ = nullptr; }
    // From now on each note goes to the listener; nullptr: to nobody.
    void listen(MenuNoteListener* listener) { listener_ = listener; }
    void note(MenuNote note, int number, std::string_view text) const {
        if (listener_) listener_->note(note, number, text);
    }

private:
    MenuNoteListener* listener_ = nullptr;
};

}  // namespace pc
