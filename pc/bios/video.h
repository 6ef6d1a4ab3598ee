// BIOS video services (interrupt 10h): the mode set with the data area it fills in, the cursor,
// the palette registers, the display combination. Its state is the BIOS data area in the
// machine's memory.
#pragma once
#include <cstdint>

#include "pc/bios/data_area.h"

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
    uint8_t mode() const { return memory_[bda::VideoMode]; }
    uint16_t columns() const { return static_cast<uint16_t>(memory_[bda::Columns] | memory_[bda::Columns + 1] << 8); }
    void setCursorPosition(uint8_t page, uint8_t row, uint8_t column);
    uint8_t cursorRow() const { return memory_[bda::CursorPositions + 1]; }
    uint8_t cursorColumn() const { return memory_[bda::CursorPositions]; }
    // The text memory of the current mode (B800:0000, or B000:0000 in mode 7).
    uint8_t* textMemory() { return memory_ + (mode() == 7 ? 0xB0000 : 0xB8000); }

private:
    // The data area, the text memory and the VGA's registers as a mode set leaves them.
    void loadState(uint8_t mode);

    Machine& m_;
    uint8_t* const memory_;
};

}  // namespace pc
