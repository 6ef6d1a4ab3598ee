// Counts the frames in a row in which a program only waited: it polled the keyboard, took no key,
// and the picture stayed as it was a frame before (pc/vga/picture_changes.h), with nothing on the
// screen blinking (the cursor, or characters with the blink bit). Such a program is waiting for a
// key, and its picture stands still: the machine may let the host sleep until a key comes.
#pragma once
#include <cstdint>

#include "pc/vga/picture_changes.h"

namespace pc {

class StillFrames {
public:
    // At the start of each vertical retrace: the picture's changes looked at now, and whether the
    // program waited for a key in the frame that ends here (polled, and took none).
    void frameEnded(PictureChanges& picture, bool waitedForKey);
    // Frames in a row that changed nothing while the program polled the keyboard.
    uint32_t count() const { return count_; }

private:
    uint64_t generation_ = 0;  // the picture's count at the last frame's end
    bool seen_ = false;
    uint32_t count_ = 0;
};

}  // namespace pc
