// The VGA: its register groups, the moments at which the display takes their values (latches),
// and the standard register values of the text modes.
#pragma once
#include <cstdint>

#include "pc/vga/attribute.h"
#include "pc/vga/crtc.h"
#include "pc/vga/dac.h"
#include "pc/vga/general.h"
#include "platform/hardware/memory_map.h"

namespace pc {

// The values the display works from in the current frame. Start address (with byte panning) is
// taken at the start of vertical retrace, the preset row scan at the start of the frame (line 0)
// and the horizontal pixel panning at the end of vertical retrace, as the hardware latches them.
struct DisplayLatch {
    uint16_t startAddress = 0;
    uint8_t bytePanning = 0;
    uint8_t presetRowScan = 0;
    uint8_t pixelPanning = 0x08;
};

enum class Adapter : uint8_t { Vga, Ega, Cga };

class Vga {
public:
    Crtc crtc;
    AttributeController attribute;
    Dac dac;
    Sequencer sequencer;
    GraphicsController graphics;
    uint8_t miscOutput = 0x67;
    DisplayLatch latch;

    // Power-on: every register as at reset.
    void power() { *this = Vga{}; }

    // Port access. `status` is input status 1 at the moment of the read.
    bool handlesPort(uint16_t port) const;
    uint8_t read(uint16_t port, uint8_t status);
    void write(uint16_t port, uint8_t value);

    // The latch moments of a frame.
    void latchStartAddress() {
        latch.startAddress = crtc.startAddress();
        latch.bytePanning = crtc.bytePanning();
    }
    void latchPresetRowScan() { latch.presetRowScan = crtc.presetRowScan(); }
    void latchPixelPanning() { latch.pixelPanning = attribute.pixelPanning(); }
    void latchAll() {
        latchStartAddress();
        latchPresetRowScan();
        latchPixelPanning();
    }

    // Loads the registers and the DAC of a text mode (3, or 7 for monochrome) as a BIOS mode set
    // leaves them.
    void loadTextMode(uint8_t mode);

    // Bytes of the text memory that the display scans from displayBase().
    static constexpr uint32_t TextWindowBytes = TextMemoryBytes;

    // Linear address of the memory that the display scans: the colour text memory, or the
    // monochrome one when the memory map says so.
    uint32_t displayBase() const {
        return linearAddress(((graphics.regs[GraphicsMiscellaneous] >> 2) & 3) == 2 ? MonoTextSegment : ColourTextSegment, 0);
    }
};

// The 64-colour EGA palette that a mode set loads into DAC entries 0-63.
Rgb6 egaColour(int index);

}  // namespace pc
