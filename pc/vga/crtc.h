// The CRT controller: index at 0x3D4, data at 0x3D5, registers 0x00 to 0x18.
#pragma once
#include <cstdint>

#include "platform/hardware/vga_registers.h"

namespace pc {

class Crtc {
public:
    static constexpr int RegisterCount = 0x19;

    uint8_t index = 0;
    uint8_t regs[RegisterCount] = {};

    uint8_t readIndex() const { return index; }
    void writeIndex(uint8_t value) { index = value & 0x1F; }
    uint8_t readData() const { return index < RegisterCount ? regs[index] : 0xFF; }
    void writeData(uint8_t value) {
        if (index >= RegisterCount) return;
        // Registers 0-7 are write-protected by bit 7 of the vertical retrace end register, except
        // the line compare bit 4 of the overflow register.
        if (index <= CrtcOverflow && (regs[CrtcVerticalRetraceEnd] & VerticalRetraceEndProtect)) {
            if (index == CrtcOverflow) {
                regs[index] = static_cast<uint8_t>((regs[index] & ~OverflowLineCompare8) |
                                                   (value & OverflowLineCompare8));
            }
            return;
        }
        regs[index] = value;
    }

    uint16_t startAddress() const {
        return static_cast<uint16_t>(regs[CrtcStartAddressHigh] << 8 | regs[CrtcStartAddressLow]);
    }
    uint8_t presetRowScan() const { return regs[CrtcPresetRowScan] & PresetRowScanMask; }
    uint8_t bytePanning() const { return (regs[CrtcPresetRowScan] >> 5) & 0x03; }
    uint8_t maximumScanLine() const { return regs[CrtcMaximumScanLine] & MaximumScanLineMask; }
    uint16_t lineCompare() const {
        return static_cast<uint16_t>(regs[CrtcLineCompare] |
                                     ((regs[CrtcOverflow] & OverflowLineCompare8) << 4) |
                                     ((regs[CrtcMaximumScanLine] & MaximumScanLineLineCompare9) << 3));
    }
    uint16_t cursorLocation() const {
        return static_cast<uint16_t>(regs[CrtcCursorLocationHigh] << 8 | regs[CrtcCursorLocationLow]);
    }
    bool cursorDisabled() const { return (regs[CrtcCursorStart] & CursorStartDisable) != 0; }
    uint8_t cursorStart() const { return regs[CrtcCursorStart] & CursorScanLineMask; }
    uint8_t cursorEnd() const { return regs[CrtcCursorEnd] & CursorScanLineMask; }
    // Words (cells) from one character row to the next.
    uint16_t rowPitch() const { return static_cast<uint16_t>(regs[CrtcOffset] * 2); }
};

}  // namespace pc
