// The CRT controller: index at 0x3D4, data at 0x3D5, registers 0x00 to 0x18.
#pragma once
#include <cstdint>

#include "pc/vga/registers.h"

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
        if (index <= reg::CrtcOverflow && (regs[reg::CrtcVerticalRetraceEnd] & reg::VerticalRetraceEndProtect)) {
            if (index == reg::CrtcOverflow) {
                regs[index] = static_cast<uint8_t>((regs[index] & ~reg::OverflowLineCompare8) |
                                                   (value & reg::OverflowLineCompare8));
            }
            return;
        }
        regs[index] = value;
    }

    uint16_t startAddress() const {
        return static_cast<uint16_t>(regs[reg::CrtcStartAddressHigh] << 8 | regs[reg::CrtcStartAddressLow]);
    }
    uint8_t presetRowScan() const { return regs[reg::CrtcPresetRowScan] & reg::PresetRowScanMask; }
    uint8_t bytePanning() const { return (regs[reg::CrtcPresetRowScan] >> 5) & 0x03; }
    uint8_t maximumScanLine() const { return regs[reg::CrtcMaximumScanLine] & reg::MaximumScanLineMask; }
    uint16_t lineCompare() const {
        return static_cast<uint16_t>(regs[reg::CrtcLineCompare] |
                                     ((regs[reg::CrtcOverflow] & reg::OverflowLineCompare8) << 4) |
                                     ((regs[reg::CrtcMaximumScanLine] & reg::MaximumScanLineLineCompare9) << 3));
    }
    uint16_t cursorLocation() const {
        return static_cast<uint16_t>(regs[reg::CrtcCursorLocationHigh] << 8 | regs[reg::CrtcCursorLocationLow]);
    }
    bool cursorDisabled() const { return (regs[reg::CrtcCursorStart] & reg::CursorStartDisable) != 0; }
    uint8_t cursorStart() const { return regs[reg::CrtcCursorStart] & reg::CursorScanLineMask; }
    uint8_t cursorEnd() const { return regs[reg::CrtcCursorEnd] & reg::CursorScanLineMask; }
    // Words (cells) from one character row to the next.
    uint16_t rowPitch() const { return static_cast<uint16_t>(regs[reg::CrtcOffset] * 2); }
};

}  // namespace pc
