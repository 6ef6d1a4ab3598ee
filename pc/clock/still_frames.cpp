#include "pc/clock/still_frames.h"

#include <cstring>

#include "pc/vga/display.h"

namespace pc {

namespace {

// Whether the display itself changes the picture from frame to frame: a cursor on the screen, or
// blinking characters.
bool somethingBlinks(const Vga& vga, const uint8_t* text) {
    int column = 0, row = 0;
    if (cursorPosition(vga, column, row)) return true;
    if (!vga.attribute.blinkEnabled()) return false;
    for (uint32_t i = 1; i < StillFrames::TextBytes; i += 2)
        if (text[i] & 0x80) return true;
    return false;
}

}  // namespace

void StillFrames::frameEnded(const Vga& vga, const uint8_t* text, bool waitedForKey) {
    // The registers are compared first: while a program scrolls they change every frame, and the
    // text memory need not be looked at.
    bool same = std::memcmp(&vga_, &vga, sizeof(Vga)) == 0;
    if (!same) {
        std::memcpy(static_cast<void*>(&vga_), &vga, sizeof(Vga));
        textKnown_ = false;
    } else if (!textKnown_ || std::memcmp(text_, text, TextBytes) != 0) {
        std::memcpy(text_, text, TextBytes);
        textKnown_ = true;
        same = false;
    }
    count_ = same && waitedForKey && !somethingBlinks(vga, text) ? count_ + 1 : 0;
}

}  // namespace pc
