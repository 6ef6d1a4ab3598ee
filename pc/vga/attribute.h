// The attribute controller: index and data both written at 0x3C0 through one flip-flop, the data
// read at 0x3C1. Every read of input status 1 (0x3DA) puts the flip-flop in its index state.
#pragma once
#include <cstdint>

#include "platform/hardware/vga_registers.h"

namespace pc {

class AttributeController {
public:
    static constexpr int RegisterCount = 0x15;

    bool dataState = false;  // false: the next write to 0x3C0 is an index
    uint8_t index = 0;       // bits 4-0 the register, bit 5 the palette address source (display on)
    uint8_t regs[RegisterCount] = {};

    void resetFlipFlop() { dataState = false; }
    void write(uint8_t value) {
        if (!dataState) {
            index = value & (AttributeIndexMask | AttributePaletteAddressSource);
        } else if (registerIndex() < RegisterCount) {
            regs[registerIndex()] = value;
        }
        dataState = !dataState;
    }
    uint8_t readIndex() const { return index; }
    uint8_t readData() const { return registerIndex() < RegisterCount ? regs[registerIndex()] : 0; }

    uint8_t registerIndex() const { return index & AttributeIndexMask; }
    bool displayEnabled() const { return (index & AttributePaletteAddressSource) != 0; }
    uint8_t paletteRegister(int n) const { return regs[n & 0x0F] & 0x3F; }
    bool blinkEnabled() const { return (regs[AttributeModeControl] & ModeControlBlink) != 0; }
    bool lineGraphics() const { return (regs[AttributeModeControl] & ModeControlLineGraphics) != 0; }
    bool panningModeSplitUnpanned() const { return (regs[AttributeModeControl] & ModeControlPixelPanningMode) != 0; }
    bool colourSelectBits54() const { return (regs[AttributeModeControl] & ModeControlPaletteBits54Select) != 0; }
    uint8_t overscanColour() const { return regs[AttributeOverscanColour]; }
    uint8_t pixelPanning() const { return regs[AttributeHorizontalPixelPanning]; }
    uint8_t colourSelect() const { return regs[AttributeColourSelect]; }
};

}  // namespace pc
