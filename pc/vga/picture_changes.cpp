/*
 * Compares the VGA's picture inputs with a kept copy at each look and stamps what changed with the
 * next generation number. Registers are compared as one snapshot and text memory block by block.
 * The blink state is worked out again only after a change.
 */
#include "pc/vga/picture_changes.h"

#include <cstring>

#include "pc/vga/display.h"

namespace pc {

namespace {

// Whether a block of text memory holds an attribute byte with the blink bit (bit 7).
bool holdsBlinkBit(const uint8_t* block) {
    // Cells are a character then an attribute, so the odd bytes are the attributes.
    for (uint32_t i = 1; i < PictureChanges::BlockBytes; i += 2)
        if (block[i] & 0x80) return true;
    return false;
}

}  // namespace

PictureChanges::Registers PictureChanges::registersOf(const Vga& vga) {
    Registers r;
    std::memcpy(r.crtc, vga.crtc.regs, sizeof r.crtc);
    std::memcpy(r.attribute, vga.attribute.regs, sizeof r.attribute);
    r.displayEnabled = vga.attribute.displayEnabled();
    r.pixelMask = vga.dac.pixelMask;
    r.displayBase = vga.displayBase();
    r.startAddress = vga.latch.startAddress;
    r.bytePanning = vga.latch.bytePanning;
    r.presetRowScan = vga.latch.presetRowScan;
    r.pixelPanning = vga.latch.pixelPanning;
    std::memcpy(static_cast<void*>(r.colours), vga.dac.colours, sizeof r.colours);
    return r;
}

bool PictureChanges::lookAtRegisters(uint64_t next) {
    const Registers now = registersOf(vga_);
    // Before the first look after power-on, the snapshot counts as changed even when it equals the
    // kept one.
    if (known_ && now == registers_) return false;
    registers_ = now;
    registersAt_ = next;
    return true;
}

bool PictureChanges::lookAtText(uint64_t next) {
    const uint8_t* text = memory_ + vga_.displayBase();
    bool changed = false;
    for (int b = 0; b < Blocks; ++b) {
        const uint8_t* now = text + static_cast<size_t>(b) * BlockBytes;
        uint8_t* kept = text_ + static_cast<size_t>(b) * BlockBytes;
        // Scanned from the current display base, so a change of memory map compares the new memory
        // with the text kept from the old.
        if (known_ && std::memcmp(kept, now, BlockBytes) == 0) continue;
        std::memcpy(kept, now, BlockBytes);
        blockAt_[b] = next;
        blinkBitIn_[b] = holdsBlinkBit(kept);
        changed = true;
    }
    return changed;
}

uint64_t PictureChanges::look() {
    const uint64_t next = generation_ + 1;
    // Both are looked at: each keeps what it saw for the next look.
    const bool registers = lookAtRegisters(next);
    // Called on its own rather than inside one || expression, which would skip the text and leave
    // its kept copy stale.
    const bool text = lookAtText(next);
    known_ = true;
    // Nothing differs, so blinks_ keeps the value the last change computed.
    if (!registers && !text) return generation_;
    generation_ = next;
    int column = 0, row = 0;
    blinks_ = cursorPosition(vga_, column, row);
    // A visible cursor alone makes the picture blink. Otherwise any block with a blink bit does,
    // but only while blink is on.
    if (!blinks_ && vga_.attribute.blinkEnabled())
        for (const bool blinkBit : blinkBitIn_) blinks_ = blinks_ || blinkBit;
    return generation_;
}

}  // namespace pc
