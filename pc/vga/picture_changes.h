// Whether the picture has changed, and where: one answer for the frame clock (frames that stand
// still), the window (what to draw and send) and the headless display (a program that only waits).
//
// The picture is made of the registers the display reads (CRTC, attribute controller, DAC, the
// memory map and the latched values) and the text memory it scans. Both are written directly: the
// text memory through pointers into the megabyte, as a program stores its cells, and the registers
// also by the BIOS's mode set and by a lent screen, not only through the ports. So the VGA does not
// count writes, which a store through a pointer would pass by; it looks, as the display does when
// it scans a frame: each look compares what the picture is made of with what it was at the last
// look, and a difference moves a count on. Equal counts are equal pictures (but for the blink
// counter, see blinks()); what did not change is not counted, whatever was written. The text
// memory is looked at in blocks, so that a display can tell which cells changed.
#pragma once
#include <cstdint>

#include "pc/vga/vga.h"

namespace pc {

class PictureChanges {
public:
    // The text memory is followed in blocks of 128 cells.
    static constexpr uint32_t BlockBytes = 256;
    static constexpr int Blocks = static_cast<int>(Vga::TextWindowBytes / BlockBytes);

    // `memory` is the machine's megabyte.
    PictureChanges(const Vga& vga, const uint8_t* memory) : vga_(vga), memory_(memory) {}
    PictureChanges(const PictureChanges&) = delete;
    PictureChanges& operator=(const PictureChanges&) = delete;

    // Power-on: the next look finds everything new. The count goes on from where it stood, so
    // that a count a display kept from before never matches by chance.
    void power() { known_ = false; }

    // Looks at the registers and the text memory as they are now; the count moves on by one when
    // anything that makes the picture differs from the last look. Returns the count.
    uint64_t look();
    // The count as of the last look.
    uint64_t generation() const { return generation_; }
    // The count at which the registers last changed, and at which a block of the text memory did
    // (block b holds the bytes from b * BlockBytes of the 32 KB the display scans).
    uint64_t registersChangedAt() const { return registersAt_; }
    uint64_t blockChangedAt(int block) const { return blockAt_[block]; }
    // Whether the blink counter changes the picture, as of the last look: the cursor is on the
    // screen, or the text memory holds characters with the blink bit while blink is on.
    bool blinks() const { return blinks_; }

private:
    // The registers' part of the picture: what the display and the colours are made of.
    struct Registers {
        uint8_t crtc[Crtc::RegisterCount] = {};
        uint8_t attribute[AttributeController::RegisterCount] = {};
        bool displayEnabled = false;
        uint8_t pixelMask = 0;
        uint32_t displayBase = 0;
        uint16_t startAddress = 0;
        uint8_t bytePanning = 0;
        uint8_t presetRowScan = 0;
        uint8_t pixelPanning = 0;
        Rgb6 colours[256] = {};
        bool operator==(const Registers&) const = default;
    };
    static Registers registersOf(const Vga& vga);
    bool lookAtRegisters(uint64_t next);
    bool lookAtText(uint64_t next);

    const Vga& vga_;
    const uint8_t* memory_;
    bool known_ = false;  // whether there was a look since power-on
    uint64_t generation_ = 0;
    Registers registers_;
    uint8_t text_[Vga::TextWindowBytes] = {};  // the text memory at the last look
    uint64_t registersAt_ = 0;
    uint64_t blockAt_[Blocks] = {};
    bool blinkBitIn_[Blocks] = {};  // whether a block holds an attribute with the blink bit
    bool blinks_ = false;
};

}  // namespace pc
