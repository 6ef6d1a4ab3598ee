// BIOS video services (interrupt 10h): the mode set with the data area it fills in, the cursor,
// the palette registers, the display combination. Its state is the BIOS data area in the
// machine's memory.
#pragma once
#include <cstdint>

#include "pc/bios/console_transcript.h"
#include "pc/clock/clock.h"
#include "pc/host/host.h"
#include "pc/vga/vga.h"
#include "platform/bios.h"
#include "platform/hardware/memory_map.h"

namespace pc {

struct ScreenView;

class BiosVideo {
public:
    // `memory`: the megabyte, whose data area and text memory the BIOS fills in; `adapter`: the
    // adapter plugged in, which decides the services it knows; a mode set clears the console's
    // `transcript` and tells the display, which is handed `screen`.
    BiosVideo(uint8_t* memory, Vga& vga, FrameClock& clock, const Adapter& adapter, ConsoleTranscript& transcript,
              const ScreenView& screen)
        : memory_(memory), vga_(vga), clock_(clock), adapter_(adapter), transcript_(transcript), screen_(screen) {}
    BiosVideo(const BiosVideo&) = delete;
    BiosVideo& operator=(const BiosVideo&) = delete;

    // Power-on: mode 3 as the BIOS leaves it at boot; mode sets are told to `display`.
    void power(HostDisplay& display) {
        display_ = &display;
        loadState(3);
    }
    void setMode(uint8_t mode);
    uint8_t mode() const { return dataArea(BiosVideoModeOffset); }
    uint16_t columns() const {
        return static_cast<uint16_t>(dataArea(BiosColumnCountOffset) | dataArea(BiosColumnCountOffset + 1) << 8);
    }
    void setCursorPosition(uint8_t page, uint8_t row, uint8_t column);
    uint8_t cursorRow() const { return dataArea(BiosCursorPositionsOffset + 1); }
    uint8_t cursorColumn() const { return dataArea(BiosCursorPositionsOffset); }
    // The text memory of the current mode (B800:0000, or B000:0000 in mode 7).
    uint8_t* textMemory() { return memory_ + textMemoryOf(mode()); }
    // A palette register (or the overscan colour) set as the BIOS sets it; a CGA has none.
    void setPaletteRegister(uint8_t index, uint8_t value);
    // The read-display-combination service, as the adapter's BIOS answers it.
    DisplayCombination displayCombination() const;
    // Whether cell stores must wait for a horizontal retrace: a colour text mode on a CGA.
    bool retraceSync() const { return adapter_ == Adapter::Cga && mode() != 7; }

private:
    // The data area, the text memory and the VGA's registers as a mode set leaves them.
    void loadState(uint8_t mode);
    // A byte of the BIOS data area, by its offset there.
    uint8_t& dataArea(uint16_t offset) { return memory_[linearAddress(BiosDataSegment, offset)]; }
    uint8_t dataArea(uint16_t offset) const { return memory_[linearAddress(BiosDataSegment, offset)]; }
    void setDataAreaWord(uint16_t offset, uint16_t value);
    // The linear address of the text memory of a mode.
    static uint32_t textMemoryOf(uint8_t mode) {
        return linearAddress(mode == 7 ? MonoTextSegment : ColourTextSegment, 0);
    }

    uint8_t* const memory_;
    Vga& vga_;
    FrameClock& clock_;
    const Adapter& adapter_;
    ConsoleTranscript& transcript_;
    const ScreenView& screen_;
    HostDisplay* display_ = &noHost();
};

}  // namespace pc
