// BIOS video services (interrupt 10h): the mode set with the data area it fills in, the cursor,
// the palette registers, the display combination. Its state is the BIOS data area in the
// machine's memory.
#pragma once
#include <cstdint>

#include "platform/hardware/memory_map.h"

namespace pc {

class Machine;

class BiosVideo {
public:
    explicit BiosVideo(Machine& board);
    BiosVideo(const BiosVideo&) = delete;
    BiosVideo& operator=(const BiosVideo&) = delete;

    // Power-on: mode 3 as the BIOS leaves it at boot.
    void power() { loadState(3); }
    void setMode(uint8_t mode);
    uint8_t mode() const { return dataArea(BiosVideoModeOffset); }
    uint16_t columns() const { return static_cast<uint16_t>(dataArea(BiosColumnCountOffset) | dataArea(BiosColumnCountOffset + 1) << 8); }
    void setCursorPosition(uint8_t page, uint8_t row, uint8_t column);
    uint8_t cursorRow() const { return dataArea(BiosCursorPositionsOffset + 1); }
    uint8_t cursorColumn() const { return dataArea(BiosCursorPositionsOffset); }
    // The text memory of the current mode (B800:0000, or B000:0000 in mode 7).
    uint8_t* textMemory() { return memory_ + textMemoryOf(mode()); }

private:
    // The data area, the text memory and the VGA's registers as a mode set leaves them.
    void loadState(uint8_t mode);
    // A byte of the BIOS data area, by its offset there.
    uint8_t& dataArea(uint16_t offset) { return memory_[linearAddress(BiosDataSegment, offset)]; }
    uint8_t dataArea(uint16_t offset) const { return memory_[linearAddress(BiosDataSegment, offset)]; }
    void setDataAreaWord(uint16_t offset, uint16_t value);
    // The linear address of the text memory of a mode.
    static uint32_t textMemoryOf(uint8_t mode) { return linearAddress(mode == 7 ? MonoTextSegment : ColourTextSegment, 0); }

    Machine& m_;
    uint8_t* const memory_;
};

}  // namespace pc
