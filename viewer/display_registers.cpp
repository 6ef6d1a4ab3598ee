/*
 * Drives the VGA CRT and attribute controllers directly for a smooth-scrolling text display. The
 * two waits poll the retrace bit of input status 1, and both setters use them so that line
 * compare, start address, preset row scan and pixel panning change around a retrace. Each register
 * shared with other settings is read, has its own bits changed and is written back.
 */
#include "viewer/display_registers.h"

#include "platform/hardware/vga_registers.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace {

// One 16-bit OUT to the CRTC: the index in the low byte, the value in the high byte.
void writeCrtc(uint8_t index, uint8_t value) {
    portOutWord(VgaCrtcIndexPort, static_cast<uint16_t>(value << 8 | index));
}

}  // namespace

void waitDisplay() {
    while (portIn(VgaInputStatus1Port) & VgaStatusVerticalRetrace) {
    }
}

void waitRetrace() {
    while (!(portIn(VgaInputStatus1Port) & VgaStatusVerticalRetrace)) {
    }
}

void setSplitHeight(uint16_t h) {
    const uint16_t c = static_cast<uint16_t>(400 - 2 * (h % 200));
    waitRetrace();
    disableInterrupts();
    // The compare has ten bits over three registers: bits 0-7 here, bit 8 in the overflow
    // register, bit 9 in the maximum scan line register; h = 50 gives 300 (0x12C), so bit 8 is set
    // and bit 9 clear.
    writeCrtc(CrtcLineCompare, static_cast<uint8_t>(c & 0xFF));
    portOut(VgaCrtcIndexPort, CrtcOverflow);
    uint8_t overflow = portIn(VgaCrtcDataPort);
    overflow = static_cast<uint8_t>((c & 0x100) ? overflow | OverflowLineCompare8 : overflow & ~OverflowLineCompare8);
    portOut(VgaCrtcDataPort, overflow);
    portOut(VgaCrtcIndexPort, CrtcMaximumScanLine);
    enableInterrupts();
    waitRetrace();
    uint8_t maximumScanLine = portIn(VgaCrtcDataPort);
    maximumScanLine = static_cast<uint8_t>((c & 0x200) ? maximumScanLine | MaximumScanLineLineCompare9
                                                       : maximumScanLine & ~MaximumScanLineLineCompare9);
    portOut(VgaCrtcDataPort, maximumScanLine);
    // Reading input status 1 sets the attribute controller's flip-flop back to taking an index, so
    // the next write is read as the index.
    portIn(VgaInputStatus1Port);
    disableInterrupts();
    portOut(VgaAttributePort, AttributePaletteAddressSource | AttributeModeControl);
    const uint8_t modeControl = portIn(VgaAttributeReadPort);
    // Pixel panning mode keeps the part below the line compare free of horizontal panning.
    portOut(VgaAttributePort, static_cast<uint8_t>(modeControl | ModeControlPixelPanningMode));
    enableInterrupts();
}

void setViewOrigin(int16_t x, int16_t y) {
    const uint16_t xx = static_cast<uint16_t>(x + 8);
    const uint16_t yy = static_cast<uint16_t>(y + 16);
    const uint8_t w = peekByte(BiosDataSegment, BiosColumnCountOffset);
    // With 80 columns and y = 20: yy = 36, so the start is 80 * 2 + 1 = 161 cells and the preset
    // row scan is 4.
    const uint16_t start = static_cast<uint16_t>(w * (yy / 16) + xx / 8);
    const uint8_t rowScan = static_cast<uint8_t>(yy % 16);
    const uint8_t pan = static_cast<uint8_t>(xx % 8);
    waitDisplay();
    disableInterrupts();
    writeCrtc(CrtcStartAddressHigh, static_cast<uint8_t>(start >> 8));
    writeCrtc(CrtcStartAddressLow, static_cast<uint8_t>(start & 0xFF));
    // Row scan and panning wait for the retrace so that they take effect in the same frame as the
    // start address.
    waitRetrace();
    portOut(VgaCrtcIndexPort, CrtcPresetRowScan);
    const uint8_t preset = portIn(VgaCrtcDataPort);
    portOut(VgaCrtcDataPort, static_cast<uint8_t>((preset & ~PresetRowScanMask) | rowScan));
    enableInterrupts();
    disableInterrupts();
    portOut(VgaAttributePort, AttributeHorizontalPixelPanning);  // the display blanked while it changes
    portOut(VgaAttributePort, static_cast<uint8_t>(pan - 1));
    portOut(VgaAttributePort, AttributePaletteAddressSource);  // the display on again
    enableInterrupts();
}
