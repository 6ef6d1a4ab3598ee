/*
 * Models the VGA's port interface and the register state a text-mode set leaves. read and write
 * route each port to its register group, and reading input status 1 also resets the attribute
 * flip-flop. loadTextMode fills every group from fixed tables, reloads the DAC with the EGA
 * palette and latches the display values at once.
 */
#include "pc/vga/vga.h"

namespace pc {

namespace {

constexpr uint8_t Mode3Crtc[Crtc::RegisterCount] = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
constexpr uint8_t Mode3Attribute[AttributeController::RegisterCount] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};
constexpr uint8_t Mode7Attribute[AttributeController::RegisterCount] = {
    0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x10, 0x18, 0x18,
    0x18, 0x18, 0x18, 0x18, 0x18, 0x0E, 0x00, 0x0F, 0x08, 0x00};
constexpr uint8_t TextSequencer[5] = {0x03, 0x00, 0x03, 0x00, 0x02};
constexpr uint8_t Mode3Graphics[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF};
constexpr uint8_t Mode7Graphics[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0A, 0x00, 0xFF};

template <typename T, int N>
void copy(T (&to)[N], const T (&from)[N]) {
    for (int i = 0; i < N; ++i) to[i] = from[i];
}

}  // namespace

Rgb6 egaColour(int index) {
    // Index bits: 5 r, 4 g, 3 b (secondary, 0x15); 2 R, 1 G, 0 B (primary, 0x2A).
    auto level = [index](int primaryBit, int secondaryBit) {
        // Each component is 0x2A for its primary bit plus 0x15 for its secondary bit: index 0x14
        // gives red 0x2A, green 0x15, blue 0.
        return static_cast<uint8_t>(((index >> primaryBit) & 1) * 0x2A + ((index >> secondaryBit) & 1) * 0x15);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

bool Vga::handlesPort(uint16_t port) const {
    // Ports inside this range that no case names read 0xFF and ignore writes.
    return (port >= VgaAttributePort && port <= VgaGraphicsDataPort) || port == VgaCrtcIndexPort ||
           port == VgaCrtcDataPort || port == VgaInputStatus1Port;
}

uint8_t Vga::read(uint16_t port, uint8_t status) {
    switch (port) {
    case VgaAttributePort: return attribute.readIndex();
    case VgaAttributeReadPort: return attribute.readData();
    case VgaSequencerIndexPort: return sequencer.readIndex();
    case VgaSequencerDataPort: return sequencer.readData();
    case VgaDacPixelMaskPort: return dac.pixelMask;
    case VgaDacReadIndexPort: return 0x00;  // DAC state: write mode
    case VgaDacWriteIndexPort: return dac.writeIndex;
    // Each data read moves the DAC on by one component, and after blue on to the next entry.
    case VgaDacDataPort: return dac.readData();
    case VgaMiscOutputReadPort: return miscOutput;
    case VgaGraphicsIndexPort: return graphics.readIndex();
    case VgaGraphicsDataPort: return graphics.readData();
    case VgaCrtcIndexPort: return crtc.readIndex();
    case VgaCrtcDataPort: return crtc.readData();
    case VgaInputStatus1Port:
        // Whatever state the flip-flop was in, the next write to the attribute port is now taken
        // as an index.
        attribute.resetFlipFlop();
        return status;
    default: return 0xFF;
    }
}

void Vga::write(uint16_t port, uint8_t value) {
    switch (port) {
    case VgaAttributePort: attribute.write(value); break;
    case VgaMiscOutputWritePort: miscOutput = value; break;
    case VgaSequencerIndexPort: sequencer.writeIndex(value); break;
    case VgaSequencerDataPort: sequencer.writeData(value); break;
    case VgaDacPixelMaskPort: dac.pixelMask = value; break;
    case VgaDacReadIndexPort: dac.setReadIndex(value); break;
    case VgaDacWriteIndexPort: dac.setWriteIndex(value); break;
    case VgaDacDataPort: dac.writeData(value); break;
    case VgaGraphicsIndexPort: graphics.writeIndex(value); break;
    case VgaGraphicsDataPort: graphics.writeData(value); break;
    case VgaCrtcIndexPort: crtc.writeIndex(value); break;
    case VgaCrtcDataPort: crtc.writeData(value); break;
    default: break;
    }
}

void Vga::loadTextMode(uint8_t mode) {
    // Any mode other than 7 gets the mode 3 values.
    const bool mono = mode == 7;
    copy(crtc.regs, Mode3Crtc);
    if (mono) {
        crtc.regs[CrtcCursorStart] = 0x0D;  // the underline-style cursor of the monochrome modes
        crtc.regs[CrtcCursorEnd] = 0x0E;
        crtc.regs[CrtcUnderlineLocation] = 0x0F;
    }
    crtc.index = 0;
    copy(attribute.regs, mono ? Mode7Attribute : Mode3Attribute);
    // Bit 5 set makes displayEnabled() true; the flip-flop is cleared so the next attribute write
    // is an index.
    attribute.index = AttributePaletteAddressSource;
    attribute.dataState = false;
    copy(sequencer.regs, TextSequencer);
    // The graphics tables differ in the miscellaneous register: (0x0A >> 2) & 3 is 2, so
    // displayBase() gives the monochrome segment, while 0x0E gives 3, the colour one.
    copy(graphics.regs, mono ? Mode7Graphics : Mode3Graphics);
    miscOutput = mono ? 0x66 : 0x67;
    dac.pixelMask = 0xFF;
    // Entries from 64 on are black. The read index and read component are left as they were.
    for (int i = 0; i < 256; ++i) dac.colours[i] = i < 64 ? egaColour(i) : Rgb6{};
    dac.writeIndex = 0;
    dac.component = 0;
    // This comes last, after the registers are loaded, so the display uses the new start address,
    // row scan and panning now instead of at the next frame's latch moments.
    latchAll();
}

}  // namespace pc
