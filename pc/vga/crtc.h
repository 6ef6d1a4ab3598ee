// The CRT controller: index at 0x3D4, data at 0x3D5, registers 0x00 to 0x18.
#pragma once
#include <cstdint>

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
        if (index <= 7 && (regs[0x11] & 0x80)) {
            if (index == 7) regs[7] = static_cast<uint8_t>((regs[7] & ~0x10) | (value & 0x10));
            return;
        }
        regs[index] = value;
    }

    uint16_t startAddress() const { return static_cast<uint16_t>(regs[0x0C] << 8 | regs[0x0D]); }
    uint8_t presetRowScan() const { return regs[0x08] & 0x1F; }
    uint8_t bytePanning() const { return (regs[0x08] >> 5) & 0x03; }
    uint8_t maximumScanLine() const { return regs[0x09] & 0x1F; }
    uint16_t lineCompare() const {
        return static_cast<uint16_t>(regs[0x18] | ((regs[0x07] & 0x10) << 4) | ((regs[0x09] & 0x40) << 3));
    }
    uint16_t cursorLocation() const { return static_cast<uint16_t>(regs[0x0E] << 8 | regs[0x0F]); }
    bool cursorDisabled() const { return (regs[0x0A] & 0x20) != 0; }
    uint8_t cursorStart() const { return regs[0x0A] & 0x1F; }
    uint8_t cursorEnd() const { return regs[0x0B] & 0x1F; }
    // Words (cells) from one character row to the next.
    uint16_t rowPitch() const { return static_cast<uint16_t>(regs[0x13] * 2); }
};

}  // namespace pc
