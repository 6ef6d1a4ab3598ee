// Counts the frames in a row in which a program only waited: it polled the keyboard, took no key,
// and left the display registers and the text memory as they were a frame before, and nothing on
// the screen blinks (the cursor, or characters with the blink bit). Such a program is waiting for
// a key, and its picture stands still: the machine may let the host sleep until a key comes.
#pragma once
#include <cstdint>

#include "pc/vga/vga.h"

namespace pc {

class StillFrames {
public:
    static constexpr uint32_t TextBytes = Vga::TextWindowBytes;

    // At the start of each vertical retrace: the registers and the text memory now, and whether
    // the program waited for a key in the frame that ends here (polled, and took none).
    void frameEnded(const Vga& vga, const uint8_t* text, bool waitedForKey);
    // Frames in a row that changed nothing while the program polled the keyboard.
    uint32_t count() const { return count_; }
    void reset() {
        count_ = 0;
        textKnown_ = false;
    }

private:
    Vga vga_{};
    uint8_t text_[TextBytes] = {};
    bool textKnown_ = false;
    uint32_t count_ = 0;
};

}  // namespace pc
