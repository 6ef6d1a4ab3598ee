// The two views of the machine that its host is handed, made once by the board: what a display
// reads of the picture, and where keys and stop requests go. Neither is the whole machine: a
// display sees the VGA, the megabyte and the frame count, and puts keys into the keyboard buffer
// and requests to the program's end.
#pragma once
#include <cstdint>

#include "pc/clock/clock.h"
#include "pc/keyboard/keyboard_buffer.h"
#include "pc/vga/picture_changes.h"
#include "pc/vga/vga.h"
#include "platform/hardware/memory_map.h"

namespace pc {

class ProgramEnd;

// What a display reads of the picture.
struct ScreenView {
    const Vga& vga;
    const uint8_t* memory;   // the megabyte: the text memory the VGA scans, the BIOS data area
    PictureChanges& picture;  // whether the picture has changed, and where
    const FrameClock& clock;

    uint64_t frame() const { return clock.frame(); }
    // The BIOS's video mode and the cursor of page 0, as its data area holds them.
    uint8_t videoMode() const { return biosData(BiosVideoModeOffset); }
    uint8_t cursorColumn() const { return biosData(BiosCursorPositionsOffset); }
    uint8_t cursorRow() const { return biosData(BiosCursorPositionsOffset + 1); }

private:
    uint8_t biosData(uint16_t offset) const { return memory[linearAddress(BiosDataSegment, offset)]; }
};

// Where keys and stop requests go: the BIOS keyboard buffer, and the program's end
// (pc/process/program_end.h: a request to stop or to break off, or the end at once). The frame
// clock tells a key script's frames, and lets the time pass that such a script waits for.
struct InputView {
    KeyboardBuffer& keyboard;
    ProgramEnd& program;
    FrameClock& clock;

    uint64_t frame() const { return clock.frame(); }
};

}  // namespace pc
