#include "pc/still_frames.h"

#include <cstring>

namespace pc {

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
    count_ = same && waitedForKey ? count_ + 1 : 0;
}

}  // namespace pc
